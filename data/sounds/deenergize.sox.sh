# A cell losing its energy: the shimmer falling away, duller and shorter.
gen "$T.tone.wav" synth 0.35 sine 980:300 fade q 0.01 0.35 0.25
gen "$T.air.wav" synth 0.35 pinknoise lowpass 1800 tremolo 12 50 fade q 0.01 0.35 0.3 gain -16
sx -m "$T.tone.wav" "$T.air.wav" "$WAV"
LEVEL=-8

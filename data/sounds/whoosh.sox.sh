# Whoosh for flying things and screen changes: a swelling band of air.
gen "$T.air.wav" synth 0.55 pinknoise fade h 0.3 0.55 0.25 highpass 500 lowpass 3500 phaser 0.8 0.74 3 0.4 0.9 -t
gen "$T.tone.wav" synth 0.55 sine 300:900 fade h 0.3 0.55 0.25 gain -18
sx -m "$T.air.wav" "$T.tone.wav" "$WAV"
LEVEL=-3

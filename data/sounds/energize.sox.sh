# A cell taking up energy: a rising shimmer, a swept tone under a bright
# tremolo of air.
gen "$T.tone.wav" synth 0.45 sine 420:1260 fade q 0.02 0.45 0.2
gen "$T.air.wav" synth 0.45 pinknoise highpass 2500 tremolo 18 60 fade q 0.05 0.45 0.2 gain -14
sx -m "$T.tone.wav" "$T.air.wav" "$WAV"
LEVEL=-6

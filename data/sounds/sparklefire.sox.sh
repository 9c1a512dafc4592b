# A sparkle sets off along a path: a bright upward glissando with an airy
# shimmer behind it.
gen "$T.sweep.wav" synth 0.28 sine 1400-3600 fade q 0.004 0.28 0.2
gen "$T.bell.wav" synth 0.35 sine 4200 fade l 0.002 0.35 0.34 pad 0.06
gen "$T.air.wav" synth 0.35 pinknoise fade h 0.05 0.35 0.25 highpass 6000 gain -12
sx -m -v 0.8 "$T.sweep.wav" -v 0.4 "$T.bell.wav" -v 0.6 "$T.air.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.1 reverb 30 50 50
LEVEL=-3

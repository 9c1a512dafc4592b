# The Keeper's little stone feet on the map's road: two soft scuffs a step
# apart, each a muffled tap with a brush of grit, the pair lasting 0.6 s so
# that a repeat plays as an even walk.
gen "$T.tap1.wav" synth 0.09 sine 180:110 fade q 0.002 0.09 0.07
gen "$T.grit1.wav" synth 0.07 brownnoise fade q 0.003 0.07 0.06 lowpass 1600 highpass 300
gen "$T.tap2.wav" synth 0.09 sine 165:100 fade q 0.002 0.09 0.07 pad 0.3 0.21
gen "$T.grit2.wav" synth 0.07 brownnoise fade q 0.003 0.07 0.06 lowpass 1500 highpass 300 pad 0.3 0.23
gen "$T.pad.wav" synth 0.6 sine 100 vol 0
sx -m -v 1 "$T.tap1.wav" -v 0.45 "$T.grit1.wav" -v 0.9 "$T.tap2.wav" -v 0.4 "$T.grit2.wav" -v 1 "$T.pad.wav" "$WAV"
LEVEL=-6

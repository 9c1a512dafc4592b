# Two paths of different rank grinding together, the lower side: a low,
# dissonant buzz (a minor second beating against itself).
gen "$T.a.wav" synth 0.45 sawtooth 110 fade q 0.02 0.45 0.15 lowpass 900
gen "$T.b.wav" synth 0.45 sawtooth 116.5 fade q 0.02 0.45 0.15 lowpass 900
sx -m -v 0.7 "$T.a.wav" -v 0.7 "$T.b.wav" "$WAV"
LEVEL=-5

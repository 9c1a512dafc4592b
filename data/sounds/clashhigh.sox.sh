# Two paths of different rank grinding together, the higher side: a high,
# dissonant buzz (a tritone beating against itself).
gen "$T.a.wav" synth 0.4 square 440 fade q 0.02 0.4 0.14 lowpass 2500
gen "$T.b.wav" synth 0.4 square 622 fade q 0.02 0.4 0.14 lowpass 2500
sx -m -v 0.6 "$T.a.wav" -v 0.5 "$T.b.wav" "$WAV"
LEVEL=-6

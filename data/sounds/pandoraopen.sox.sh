# The pandora opening: a creaking hinge, then a shimmering rise of chimes.
gen "$T.creak.wav" synth 0.3 sawtooth 180:240 fade q 0.01 0.3 0.1 bandpass 900 300h gain -8
gen "$T.c1.wav" synth 0.7 sine 1047 fade l 0.01 0.7 0.6
gen "$T.c2.wav" synth 0.6 sine 1319 fade l 0.01 0.6 0.5
gen "$T.c3.wav" synth 0.5 sine 1568 fade l 0.01 0.5 0.4
sx "$T.c2.wav" "$T.c2d.wav" pad 0.08 0
sx "$T.c3.wav" "$T.c3d.wav" pad 0.16 0
sx -m -v 0.8 "$T.creak.wav" -v 0.5 "$T.c1.wav" -v 0.45 "$T.c2d.wav" -v 0.4 "$T.c3d.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" reverb 40 50 70
LEVEL=-3

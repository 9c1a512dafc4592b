# The meter's ding: a small struck bell, bright attack and a ringing tail;
# the meter plays it higher with every rank.
gen "$T.p1.wav" synth 1.0 sine 1320 fade l 0.001 1.0 0.99
gen "$T.p2.wav" synth 0.5 sine 3560 fade l 0.001 0.5 0.49
gen "$T.p3.wav" synth 0.8 sine 2640 fade l 0.001 0.8 0.79
sx -m -v 1 "$T.p1.wav" -v 0.35 "$T.p2.wav" -v 0.4 "$T.p3.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.2 reverb 30 50 50
LEVEL=-4

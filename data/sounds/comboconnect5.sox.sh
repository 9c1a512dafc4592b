# A combo cell gaining its side number 5: a bell note, one step higher
# for each lit side.
gen "$T.p1.wav" synth 0.5 sine 880.00 fade l 0.002 0.5 0.49
gen "$T.p2.wav" synth 0.3 sine 2428.8 fade l 0.002 0.3 0.29
sx -m -v 1 "$T.p1.wav" -v 0.3 "$T.p2.wav" "$WAV"
LEVEL=-5

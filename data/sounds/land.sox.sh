# A cell landing in its pot: a short, dull stone thud with a little grit.
gen "$T.body.wav" synth 0.14 sine 120:55 fade l 0 0.14 0.12
gen "$T.grit.wav" synth 0.06 brownnoise fade q 0.002 0.06 0.05 lowpass 1400
sx -m -v 1 "$T.body.wav" -v 0.5 "$T.grit.wav" "$WAV"
LEVEL=-3

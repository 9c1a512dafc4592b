# A network of at least 8 counted cells pops at once: crumbling stone under
# a chord of chimes that grows richer with the length.
gen "$T.crumble.wav" synth 0.5 brownnoise fade q 0.005 0.5 0.4 highpass 150 lowpass 2800 tremolo 19 70
gen "$T.c1.wav" synth 0.9 sine 523.3 fade l 0.002 0.9 0.89
gen "$T.c2.wav" synth 0.8 sine 784.95 fade l 0.002 0.8 0.79
gen "$T.c3.wav" synth 0.7 sine 1046.6 fade l 0.002 0.7 0.69 pad 0.03
gen "$T.c4.wav" synth 0.6 sine 1308.25 fade l 0.002 0.6 0.59 pad 0.06
sx -m -v 0.9 "$T.crumble.wav" -v 0.5 "$T.c1.wav" -v 0.35 "$T.c2.wav" -v 0.3 "$T.c3.wav" -v 0.24 "$T.c4.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.15 reverb 50 50 50
LEVEL=-2

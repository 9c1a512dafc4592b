# A tier of the meter filled: three notes rising into a chord (C E G).
gen "$T.n1.wav" synth 1.2 sine 523 fade l 0.005 1.2 1.19
gen "$T.n2.wav" synth 1.1 sine 659 fade l 0.005 1.1 1.09 pad 0.1 0
gen "$T.n3.wav" synth 1.0 sine 784 fade l 0.005 1.0 0.99 pad 0.2 0
sx -m -v 0.6 "$T.n1.wav" -v 0.55 "$T.n2.wav" -v 0.55 "$T.n3.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 40 50 70
LEVEL=-3

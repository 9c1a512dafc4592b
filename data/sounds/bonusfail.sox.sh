# A lost bonus round: two soft falling bells and a hollow knock, lighter
# than a lost level.
gen "$T.1.wav" synth 0.35 sine 784 fade l 0.003 0.35 0.34
gen "$T.2.wav" synth 0.9 sine 587 fade l 0.003 0.9 0.89
sx "$T.1.wav" "$T.2.wav" "$T.seq.wav"
gen "$T.knock.wav" synth 1.25 square 110 lowpass 500 fade q 0.001 0.08 0.07
sx -m -v 1 "$T.seq.wav" -v 0.5 "$T.knock.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 40 50 70
LEVEL=-4

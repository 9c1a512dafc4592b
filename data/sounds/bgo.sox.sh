# Bonus round, "go": a bright bell chord with a rising sweep, the start.
gen "$T.c.wav" synth 0.9 sine 1046 fade l 0.003 0.9 0.89
gen "$T.e.wav" synth 0.9 sine 1318 fade l 0.003 0.9 0.89
gen "$T.g.wav" synth 0.9 sine 1568 fade l 0.003 0.9 0.89
gen "$T.sweep.wav" synth 0.25 sine 400-1600 fade q 0.01 0.25 0.1
sx -m -v 1 "$T.c.wav" -v 0.7 "$T.e.wav" -v 0.6 "$T.g.wav" -v 0.5 "$T.sweep.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.2 reverb 40 50 70
LEVEL=-3

# Bonus round, "set": the same knock and bell a fourth higher.
gen "$T.bell.wav" synth 0.4 sine 698 fade l 0.003 0.4 0.39
gen "$T.bell2.wav" synth 0.25 sine 1396 fade l 0.003 0.25 0.24
gen "$T.knock.wav" synth 0.06 square 240 lowpass 1000 fade q 0.001 0.06 0.05
sx -m -v 1 "$T.bell.wav" -v 0.35 "$T.bell2.wav" -v 0.7 "$T.knock.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.1 reverb 25 50 50
LEVEL=-4

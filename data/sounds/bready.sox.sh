# Bonus round, "ready": one low wooden knock under a soft bell, the first
# of three rising steps.
gen "$T.bell.wav" synth 0.4 sine 523 fade l 0.003 0.4 0.39
gen "$T.bell2.wav" synth 0.25 sine 1046 fade l 0.003 0.25 0.24
gen "$T.knock.wav" synth 0.06 square 180 lowpass 900 fade q 0.001 0.06 0.05
sx -m -v 1 "$T.bell.wav" -v 0.35 "$T.bell2.wav" -v 0.7 "$T.knock.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.1 reverb 25 50 50
LEVEL=-4

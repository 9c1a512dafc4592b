# A heavy dressed stone set down on the building: a deep, rounded thump, a
# dull body ringing under it and a puff of grit, fading in half a second.
gen "$T.thump.wav" synth 0.45 sine 70:38 fade q 0.003 0.45 0.4
gen "$T.body.wav" synth 0.3 sine 150:95 fade l 0 0.3 0.26 lowpass 600
gen "$T.grit.wav" synth 0.18 brownnoise fade q 0.004 0.18 0.16 lowpass 1800 highpass 200
sx -m -v 1 "$T.thump.wav" -v 0.45 "$T.body.wav" -v 0.35 "$T.grit.wav" "$WAV"
LEVEL=-2

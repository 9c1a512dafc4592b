# The sun timer's tick for each of the last half minute's seconds: a dry
# knock of wood on stone, low and short so that it can repeat unnoticed.
gen "$T.knock.wav" synth 0.06 sine 620 fade q 0.001 0.06 0.055 lowpass 2400
gen "$T.grit.wav" synth 0.015 brownnoise fade l 0 0.015 0.014 highpass 800
sx -m -v 0.7 "$T.knock.wav" -v 0.6 "$T.grit.wav" "$WAV"
LEVEL=-7

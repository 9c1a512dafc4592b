# The sparkle crosses into or out of a cell: a tiny crystalline tick.
gen "$T.a.wav" synth 0.06 sine 5274 fade l 0.001 0.06 0.058
gen "$T.n.wav" synth 0.01 whitenoise fade l 0 0.01 0.009 highpass 6000
sx -m -v 0.8 "$T.a.wav" -v 0.4 "$T.n.wav" "$WAV"
LEVEL=-8

# A cell smashed by the minotaur: a heavy crunch and scattering stone.
gen "$T.crunch.wav" synth 0.25 brownnoise fade l 0 0.25 0.2 lowpass 1800
gen "$T.thud.wav" synth 0.2 sine 80:40 fade l 0 0.2 0.18
gen "$T.chips.wav" synth 0.4 whitenoise fade l 0.02 0.4 0.35 highpass 2500 tremolo 29 90
sx -m -v 1 "$T.crunch.wav" -v 0.9 "$T.thud.wav" -v 0.3 "$T.chips.wav" "$WAV"
LEVEL=-2

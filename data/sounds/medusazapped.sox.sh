# A cell turning to stone: a dry grinding crackle that stiffens and stops.
gen "$T.grind.wav" synth 0.5 brownnoise fade l 0.01 0.5 0.1 lowpass 2200 tremolo 37 90
gen "$T.crack.wav" synth 0.08 whitenoise fade l 0 0.08 0.07 highpass 1500
sx -m -v 0.9 "$T.grind.wav" -v 0.4 "$T.crack.wav" "$WAV"
LEVEL=-4

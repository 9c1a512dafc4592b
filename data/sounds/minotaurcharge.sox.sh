# The minotaur charging: a bellow over drumming hooves.
gen "$T.bellow.wav" synth 0.7 sawtooth 95:70 fade h 0.05 0.7 0.3 lowpass 700 tremolo 7 30
gen "$T.hoof.wav" synth 0.08 sine 70:45 fade l 0 0.08 0.07
sx "$T.hoof.wav" "$T.hooves.wav" pad 0 0.06 repeat 4
sx -m -v 0.7 "$T.bellow.wav" -v 1 "$T.hooves.wav" "$WAV"
LEVEL=-2

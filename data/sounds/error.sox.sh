# Denied: a low, buzzy falling pair of notes.
gen "$T.a.wav" synth 0.11 square A3 synth square mix A3 fade q 0.005 0.11 0.02 lowpass 1400
gen "$T.b.wav" synth 0.2 square F3 fade q 0.005 0.2 0.12 lowpass 1100
sx "$T.a.wav" "$T.b.wav" "$WAV" tremolo 30 30
LEVEL=-4

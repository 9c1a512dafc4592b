# A cell popping: stone crumbling away under a high, bright chime.
gen "$T.crumble.wav" synth 0.35 brownnoise fade q 0.005 0.35 0.3 highpass 200 lowpass 3000 tremolo 23 70
gen "$T.chime1.wav" synth 0.6 sine 1568 fade l 0.002 0.6 0.59
gen "$T.chime2.wav" synth 0.4 sine 3951 fade l 0.002 0.4 0.39
sx -m -v 0.9 "$T.crumble.wav" -v 0.5 "$T.chime1.wav" -v 0.2 "$T.chime2.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.1 reverb 25 50 40
LEVEL=-2

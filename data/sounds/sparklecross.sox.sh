# The sparkle reaches a cell's centre: a soft bell with a quick shimmer.
gen "$T.b.wav" synth 0.4 sine 2093 synth sine mix 6279 fade l 0.002 0.4 0.39
gen "$T.s.wav" synth 0.2 pinknoise fade h 0.02 0.2 0.15 highpass 7000 gain -10
sx -m -v 0.8 "$T.b.wav" -v 0.5 "$T.s.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.1 reverb 25 50 40
LEVEL=-5

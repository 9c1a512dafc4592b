# A level comes in: a soft gong struck under a rising shimmer of two bells.
gen "$T.gong.wav" synth 1.6 sine 110 synth sine mix 164.8 fade l 0.004 1.6 1.5 tremolo 5 20
gen "$T.b1.wav" synth 0.9 sine 659.3 fade l 0.003 0.9 0.85 pad 0.12
gen "$T.b2.wav" synth 0.9 sine 987.8 fade l 0.003 0.9 0.85 pad 0.28
gen "$T.air.wav" synth 0.8 pinknoise fade q 0.4 0.8 0.4 highpass 3000 lowpass 7000
sx -m -v 0.9 "$T.gong.wav" -v 0.45 "$T.b1.wav" -v 0.4 "$T.b2.wav" -v 0.15 "$T.air.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 45 50 80
LEVEL=-3

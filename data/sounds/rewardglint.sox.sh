# A cell pays its reward: a short metallic glint.
gen "$T.a.wav" synth 0.25 sine 2637 synth sine mix 3951 fade l 0.001 0.25 0.24
gen "$T.n.wav" synth 0.02 whitenoise fade l 0 0.02 0.019 highpass 4000
sx -m -v 0.8 "$T.a.wav" -v 0.5 "$T.n.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.1 reverb 20 50 30
LEVEL=-4

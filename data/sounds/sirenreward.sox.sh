# A siren paid out: its voice rises once, bright and short.
gen "$T.v.wav" synth 0.45 sine C5:G5 sine fmod 6 3 fade q 0.03 0.45 0.2
gen "$T.h.wav" synth 0.45 sine C6:G6 fade q 0.03 0.45 0.2 gain -12
sx -m "$T.v.wav" "$T.h.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.2 reverb 45 50 80
LEVEL=-3

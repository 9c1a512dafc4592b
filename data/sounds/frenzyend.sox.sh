# A click frenzy ends: the gold chord falls away in two steps and settles
# on a soft low bell.
gen "$T.f1.wav" synth 0.3 sine B6:E6 fade q 0.002 0.3 0.2
gen "$T.f2.wav" synth 0.3 sine E6:B5 fade q 0.002 0.3 0.2 pad 0.22
gen "$T.bell.wav" synth 1.0 sine E5 fade l 0.002 1.0 0.98 pad 0.45
sx -m -v 0.6 "$T.f1.wav" -v 0.6 "$T.f2.wav" -v 0.8 "$T.bell.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 45 50 70
LEVEL=-4

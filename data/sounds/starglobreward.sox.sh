# A star glob paid out: a soft plop and the star it swallowed ringing free.
gen "$T.plop.wav" synth 0.15 sine 220:90 fade l 0.005 0.15 0.12
gen "$T.ping.wav" synth 0.35 sine B6 fade l 0 0.35 0.33 gain -4 pad 0.1
gen "$T.ping2.wav" synth 0.3 sine E7 fade l 0 0.3 0.29 gain -8 pad 0.18
sx -m "$T.plop.wav" "$T.ping.wav" "$T.ping2.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.2 reverb 40 40 70
LEVEL=-3

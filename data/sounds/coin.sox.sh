# A coin lands on the scale: two bright metallic pings, the second ringing.
gen "$T.a.wav" synth 0.07 sine B5 synth sine mix 2390 fade l 0 0.07 0.065
gen "$T.b.wav" synth 0.45 sine E6 synth sine mix 3640 fade l 0 0.45 0.44
sx "$T.a.wav" "$T.b.wav" "$T.seq.wav"
sx "$T.seq.wav" "$WAV" pad 0 0.15 reverb 20 50 40
LEVEL=-2

# A network is found and shows its preview: a soft low hum under two
# hovering bell tones, waiting.
gen "$T.hum.wav" synth 0.6 sine 220 synth sine mix 330 fade q 0.08 0.6 0.3
gen "$T.b1.wav" synth 0.5 sine 1318.5 fade l 0.01 0.5 0.45 tremolo 9 40
gen "$T.b2.wav" synth 0.45 sine 1975.5 fade l 0.01 0.45 0.4 tremolo 7 40 pad 0.08
sx -m -v 0.6 "$T.hum.wav" -v 0.5 "$T.b1.wav" -v 0.35 "$T.b2.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.2 reverb 35 50 60
LEVEL=-4

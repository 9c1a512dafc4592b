# Acid lands on a coin stack: a wet slap, then a short sizzle on the metal.
gen "$T.slap.wav" synth 0.1 brownnoise lowpass 900 fade l 0 0.1 0.09
gen "$T.drop.wav" synth 0.14 sine 420:140 fade l 0 0.14 0.12
gen "$T.sizzle.wav" synth 0.4 whitenoise highpass 3000 lowpass 8000 tremolo 40 70 fade q 0.03 0.4 0.3 gain -8
sx -m -v 0.9 "$T.slap.wav" -v 0.7 "$T.drop.wav" "$T.hit.wav"
sx "$T.hit.wav" "$T.sizzle.wav" "$T.seq.wav"
sx "$T.seq.wav" "$WAV" pad 0 0.05 reverb 15 50 20
LEVEL=-4

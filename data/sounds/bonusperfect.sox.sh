# A perfect bonus round: a quick run of five bells up a major chord, the
# last one ringing long, over a shimmer of high noise.
note() { gen "$1" synth "$2" sine "$3" fade l 0.002 "$2" "$4"; }
note "$T.1.wav" 0.12 1046 0.11
note "$T.2.wav" 0.12 1318 0.11
note "$T.3.wav" 0.12 1568 0.11
note "$T.4.wav" 0.12 2093 0.11
note "$T.5.wav" 1.2 2637 1.19
sx "$T.1.wav" "$T.2.wav" "$T.3.wav" "$T.4.wav" "$T.5.wav" "$T.run.wav"
gen "$T.shim.wav" synth 1.68 whitenoise highpass 6000 fade q 0.2 1.68 1.0
sx -m -v 1 "$T.run.wav" -v 0.12 "$T.shim.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 45 50 80
LEVEL=-3

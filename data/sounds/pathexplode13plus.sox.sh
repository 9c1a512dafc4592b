# The end of a click frenzy bursts every lit network at once: a deep stone
# blast, a spray of gravel and a bright chord of chimes over it.
gen "$T.boom.wav" synth 0.9 brownnoise fade q 0.002 0.9 0.85 lowpass 220 overdrive 8
gen "$T.gravel.wav" synth 0.7 whitenoise fade q 0.01 0.7 0.6 highpass 400 lowpass 3500 tremolo 27 80
gen "$T.c1.wav" synth 1.1 sine 523.3 fade l 0.002 1.1 1.05
gen "$T.c2.wav" synth 1.0 sine 659.3 fade l 0.002 1.0 0.95 pad 0.03
gen "$T.c3.wav" synth 0.9 sine 784.0 fade l 0.002 0.9 0.85 pad 0.06
gen "$T.c4.wav" synth 0.8 sine 1046.5 fade l 0.002 0.8 0.75 pad 0.09
sx -m -v 1 "$T.boom.wav" -v 0.6 "$T.gravel.wav" -v 0.35 "$T.c1.wav" -v 0.3 "$T.c2.wav" -v 0.3 "$T.c3.wav" \
   -v 0.25 "$T.c4.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 60 50 100
LEVEL=-1

# Acid eating: a sizzling hiss over sinking bubbles, ending in a dull gulp.
gen "$T.hiss.wav" synth 0.7 whitenoise fade q 0.01 0.7 0.5 highpass 1500 lowpass 7000 tremolo 31 60
gen "$T.bubble.wav" synth 0.6 sine 900-300 fade l 0.005 0.6 0.4 tremolo 14 90
gen "$T.gulp.wav" synth 0.25 sine 220-110 fade q 0.005 0.25 0.2 pad 0.35 0
sx -m -v 0.7 "$T.hiss.wav" -v 0.4 "$T.bubble.wav" -v 0.6 "$T.gulp.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.1 reverb 20 50 30
LEVEL=-3

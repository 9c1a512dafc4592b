# An acid glob paid out: a thick gulp and a last bubble.
gen "$T.gulp.wav" synth 0.2 sine 180:70 fade l 0.005 0.2 0.15
gen "$T.bub.wav" synth 0.08 sine 500:900 fade l 0 0.08 0.07 pad 0.22
sx -m "$T.gulp.wav" "$T.bub.wav" "$WAV"
LEVEL=-3

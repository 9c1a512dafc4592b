# The kraken swallowing a coin: a wet, falling gulp under a muffled clink.
gen "$T.gulp.wav" synth 0.3 sine 320:90 fade q 0.01 0.3 0.18 tremolo 18 40
gen "$T.bubble.wav" synth 0.25 brownnoise fade q 0.01 0.25 0.2 lowpass 700 tremolo 31 80
gen "$T.clink.wav" synth 0.18 sine 2637 fade l 0.002 0.18 0.17 lowpass 3000
sx -m -v 1 "$T.gulp.wav" -v 0.5 "$T.bubble.wav" -v 0.25 "$T.clink.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" reverb 30 60 40
LEVEL=-3

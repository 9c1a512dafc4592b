# Acid eats a coin: a short crunch of metal, a fizz and a small gulp.
gen "$T.crunch.wav" synth 0.08 pinknoise bandpass 1800 600 fade l 0 0.08 0.07
gen "$T.ping.wav" synth 0.12 sine C6 synth sine mix 1900 fade l 0 0.12 0.11 gain -10
gen "$T.gulp.wav" synth 0.16 sine 260:120 fade q 0.005 0.16 0.12
sx -m -v 0.9 "$T.crunch.wav" -v 0.6 "$T.ping.wav" "$T.hit.wav"
sx "$T.hit.wav" "$T.gulp.wav" "$T.seq.wav"
sx "$T.seq.wav" "$WAV" pad 0 0.05 reverb 10 50 20
LEVEL=-4

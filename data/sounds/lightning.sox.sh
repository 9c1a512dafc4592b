# Lightning: a sharp crack and a rolling rumble.
gen "$T.crack.wav" synth 0.14 whitenoise fade l 0 0.14 0.13 highpass 1200
gen "$T.snap.wav" synth 0.05 square 90:40 fade l 0 0.05 0.045 lowpass 1500
gen "$T.rumble.wav" synth 1.3 brownnoise fade l 0.03 1.3 1.2 lowpass 260 tremolo 6 60
sx -m -v 0.9 "$T.crack.wav" -v 0.6 "$T.snap.wav" -v 1.0 "$T.rumble.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" reverb 60 50 100

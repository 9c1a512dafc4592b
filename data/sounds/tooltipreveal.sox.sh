# A tooltip unfolding: a dry parchment rustle under two soft bell tones a
# fifth apart, the second a moment after the first, all fading in gently.
gen "$T.rustle.wav" synth 0.28 brownnoise fade h 0.03 0.28 0.18 bandpass 2400 1.2q highpass 700
gen "$T.low.wav" synth 0.7 sine 1046 fade l 0.01 0.7 0.68
gen "$T.high.wav" synth 0.6 sine 1568 fade l 0.01 0.6 0.58 pad 0.08 0
sx -m -v 0.5 "$T.rustle.wav" -v 0.5 "$T.low.wav" -v 0.35 "$T.high.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" lowpass 5000 reverb 25 50 60 pad 0 0.1
LEVEL=-8

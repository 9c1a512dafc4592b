# The medusa's gaze striking: a bright, glassy beam with a sizzle.
gen "$T.beam.wav" synth 0.45 sine 1400:900 fade l 0.005 0.45 0.35 tremolo 40 40
gen "$T.sizzle.wav" synth 0.45 whitenoise fade l 0.005 0.45 0.4 bandpass 5000 2000h
sx -m -v 0.8 "$T.beam.wav" -v 0.35 "$T.sizzle.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" reverb 35 50 60
LEVEL=-3

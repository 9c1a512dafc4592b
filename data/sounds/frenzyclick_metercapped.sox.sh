# The frenzy tick once the path-length meter is full: the same tick an
# octave up.
gen "$T.tick.wav" synth 0.07 sine 4186 fade l 0.001 0.07 0.065
gen "$T.snap.wav" synth 0.015 whitenoise fade l 0 0.015 0.014 highpass 3000
sx -m -v 1 "$T.tick.wav" -v 0.4 "$T.snap.wav" "$WAV"
LEVEL=-3

# A cell replaced at once: a quick bright flick.
gen "$T.flick.wav" synth 0.12 sine 880-1760 fade q 0.005 0.12 0.08
gen "$T.n.wav" synth 0.05 whitenoise fade l 0 0.05 0.045 highpass 3000 gain -6
sx -m -v 0.8 "$T.flick.wav" -v 0.5 "$T.n.wav" "$WAV"
LEVEL=-5

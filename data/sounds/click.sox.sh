# A short dry tick for buttons: a square blip on a noise transient.
gen "$T.tone.wav" synth 0.035 square 1500 fade q 0.001 0.035 0.03 lowpass 6000
gen "$T.tick.wav" synth 0.012 whitenoise fade l 0 0.012 0.011 highpass 2500
sx -m -v 0.6 "$T.tone.wav" -v 0.8 "$T.tick.wav" "$WAV"
LEVEL=-5

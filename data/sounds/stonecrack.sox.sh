# Stone settling into place: a low knock with a short crack.
gen "$T.knock.wav" synth 0.2 sine 90:60 fade l 0 0.2 0.18
gen "$T.crack.wav" synth 0.06 whitenoise fade l 0 0.06 0.05 highpass 1800
sx -m -v 1 "$T.knock.wav" -v 0.5 "$T.crack.wav" "$WAV"
LEVEL=-4

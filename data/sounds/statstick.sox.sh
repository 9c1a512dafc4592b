# A statistics row counting up: a dry wooden knock, a hollow low body under
# a short bright click, gone almost at once.
gen "$T.body.wav" synth 0.06 sine 420 fade q 0.001 0.06 0.055 lowpass 1600
gen "$T.hollow.wav" synth 0.04 sine 910 fade q 0.001 0.04 0.037
gen "$T.click.wav" synth 0.008 pinknoise fade l 0 0.008 0.007 bandpass 2600 1000h
sx -m -v 1 "$T.body.wav" -v 0.45 "$T.hollow.wav" -v 0.6 "$T.click.wav" "$WAV"
LEVEL=-5

# A star settles into its socket on the frenzy meter: a light stone tap
# and a short bright twinkle.
gen "$T.tap.wav" synth 0.05 pinknoise bandpass 2400 800 fade l 0 0.05 0.045
gen "$T.tw1.wav" synth 0.25 sine C7 fade l 0.002 0.25 0.24 pad 0.02
gen "$T.tw2.wav" synth 0.25 sine G7 fade l 0.002 0.25 0.24 pad 0.07
sx -m -v 0.7 "$T.tap.wav" -v 0.5 "$T.tw1.wav" -v 0.4 "$T.tw2.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.1 reverb 25 50 40
LEVEL=-5

# A soft hover breath for buttons: a short rising sine with a touch of air,
# rounded in and out so that it never clicks.
gen "$T.tone.wav" synth 0.09 sine 620-900 fade h 0.015 0.09 0.05
gen "$T.air.wav" synth 0.09 pinknoise fade h 0.02 0.09 0.06 bandpass 1800 1.5q
sx -m -v 1 "$T.tone.wav" -v 0.25 "$T.air.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" lowpass 3500 pad 0 0.04
LEVEL=-6

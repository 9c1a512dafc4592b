# The medusa gathering her gaze: a hiss of serpents over a rising drone.
gen "$T.hiss.wav" synth 0.6 whitenoise fade h 0.15 0.6 0.25 highpass 3500 tremolo 14 70
gen "$T.drone.wav" synth 0.6 sawtooth 110:165 fade h 0.1 0.6 0.2 lowpass 900
sx -m -v 0.6 "$T.hiss.wav" -v 0.5 "$T.drone.wav" "$WAV"
LEVEL=-4

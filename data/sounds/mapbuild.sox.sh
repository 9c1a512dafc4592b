# A ruin on the world map rising into its building: a low rumble of stone
# swelling under a rising shimmer of gold, three seconds long like the
# reveal it plays under.
gen "$T.rumble.wav" synth 3 brownnoise fade q 0.6 3 1.2 lowpass 220
gen "$T.body.wav" synth 3 sine 55:75 fade q 0.8 3 1 vol 0.6
gen "$T.shim1.wav" synth 2.4 sine 660:990 fade q 1.2 2.4 0.8 pad 0.6 0
gen "$T.shim2.wav" synth 2.4 sine 990:1485 fade q 1.4 2.4 0.9 pad 0.6 0
sx -m -v 0.8 "$T.rumble.wav" -v 0.6 "$T.body.wav" -v 0.25 "$T.shim1.wav" -v 0.15 "$T.shim2.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" reverb 30 50 60
LEVEL=-3

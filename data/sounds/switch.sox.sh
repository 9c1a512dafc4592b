# A cell fades in over the one it replaces: a gentle rising swell of air
# and a low stone scrape.
gen "$T.air.wav" synth 0.5 pinknoise fade q 0.2 0.5 0.25 bandpass 2500 1.2q gain -6
gen "$T.tone.wav" synth 0.5 sine 392-587 fade q 0.15 0.5 0.3
gen "$T.scrape.wav" synth 0.3 brownnoise fade q 0.05 0.3 0.2 lowpass 900 gain -6
sx -m -v 0.7 "$T.air.wav" -v 0.5 "$T.tone.wav" -v 0.5 "$T.scrape.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.1 reverb 30 50 50
LEVEL=-5

# A cell turning in its socket: a stone scrape over a soft low knock.
gen "$T.scrape.wav" synth 0.16 brownnoise fade q 0.01 0.16 0.12 highpass 350 lowpass 2600 tremolo 38 40
gen "$T.knock.wav" synth 0.09 sine 200:110 fade l 0 0.09 0.085
sx -m -v 0.9 "$T.scrape.wav" -v 0.7 "$T.knock.wav" "$WAV"
LEVEL=-4

# The minotaur pawing the ground: a snort of breath and two hoof scrapes.
gen "$T.snort.wav" synth 0.35 pinknoise fade q 0.02 0.35 0.25 bandpass 600 500h
gen "$T.scrape.wav" synth 0.16 brownnoise fade q 0.01 0.16 0.1 highpass 300 lowpass 2500
sx "$T.scrape.wav" "$T.scrapes.wav" pad 0.4 0 repeat 1
sx -m -v 0.9 "$T.snort.wav" -v 0.7 "$T.scrapes.wav" "$WAV"
LEVEL=-3

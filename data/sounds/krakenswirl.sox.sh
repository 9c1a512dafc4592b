# The kraken stirring to feed: a slow aether swirl that rises and falls.
gen "$T.air.wav" synth 0.9 pinknoise fade h 0.3 0.9 0.4 bandpass 900 400h phaser 0.7 0.74 4 0.5 0.6 -t
gen "$T.tone.wav" synth 0.9 sine 220:440 fade h 0.3 0.9 0.4 tremolo 5 50 gain -14
sx -m "$T.air.wav" "$T.tone.wav" "$WAV"
LEVEL=-5

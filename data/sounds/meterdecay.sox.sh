# A rank light going out: a soft glass tone that falls and fades.
gen "$T.tone.wav" synth 0.7 sine 1400-700 fade h 0.02 0.7 0.6
sx "$T.tone.wav" "$WAV" pad 0 0.2 reverb 50 50 60
LEVEL=-9

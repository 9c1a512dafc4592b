# A rank drained by a siren's song: a low tone that wavers as it fades.
gen "$T.tone.wav" synth 1.0 sine 220 sine amod 6 40 fade h 0.05 1.0 0.8
sx "$T.tone.wav" "$WAV" pad 0 0.2 reverb 40 50 60
LEVEL=-7

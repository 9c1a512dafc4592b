# A bell chime for messages and the journal: inharmonic partials, each
# dying at its own pace.
gen "$T.p1.wav" synth 1.6 sine 880 fade l 0.002 1.6 1.59
gen "$T.p2.wav" synth 1.0 sine 2428 fade l 0.002 1.0 0.99
gen "$T.p3.wav" synth 0.5 sine 4752 fade l 0.002 0.5 0.49
gen "$T.p4.wav" synth 1.6 sine 1762 fade l 0.002 1.6 1.59
sx -m -v 1 "$T.p1.wav" -v 0.45 "$T.p2.wav" -v 0.2 "$T.p3.wav" -v 0.3 "$T.p4.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 40 50 70
LEVEL=-2

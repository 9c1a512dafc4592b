# A medal is won: a bright rising two-note chime over a soft shimmer, each
# partial ringing out at its own pace.
gen "$T.n1.wav" synth 0.9 sine 1046.5 fade l 0.002 0.9 0.89
gen "$T.n1h.wav" synth 0.5 sine 2741 fade l 0.002 0.5 0.49
gen "$T.n2.wav" synth 1.4 sine 1568 fade l 0.002 1.4 1.39
gen "$T.n2h.wav" synth 0.7 sine 4107 fade l 0.002 0.7 0.69
sx -m -v 1 "$T.n1.wav" -v 0.3 "$T.n1h.wav" "$T.first.wav"
sx -m -v 1 "$T.n2.wav" -v 0.3 "$T.n2h.wav" "$T.second.wav"
sx "$T.second.wav" "$T.late.wav" pad 0.12 0
sx -m -v 0.9 "$T.first.wav" -v 1 "$T.late.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 45 50 70
LEVEL=-3

# A building stands on the world map: a bright bell fanfare, a fifth and
# an octave ringing out together over a soft gong.
gen "$T.n1.wav" synth 1.6 sine 587 fade l 0.004 1.6 1.58
gen "$T.n2.wav" synth 1.5 sine 880 fade l 0.004 1.5 1.48 pad 0.08 0
gen "$T.n3.wav" synth 1.4 sine 1175 fade l 0.004 1.4 1.38 pad 0.16 0
gen "$T.gong.wav" synth 1.8 sine 147 fade l 0.01 1.8 1.7
sx -m -v 0.55 "$T.n1.wav" -v 0.5 "$T.n2.wav" -v 0.45 "$T.n3.wav" -v 0.5 "$T.gong.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 45 50 70
LEVEL=-2

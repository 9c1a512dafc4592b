# A click frenzy begins: a low stone drum hit under a fast rising gold
# sweep that bursts into a bright ringing chord.
gen "$T.drum.wav" synth 0.35 sine 90:55 fade q 0.002 0.35 0.3
gen "$T.sweep.wav" synth 0.45 sine 330:1320 fade q 0.05 0.45 0.1 gain -4
gen "$T.c1.wav" synth 0.8 sine E6 fade l 0.002 0.8 0.78 pad 0.4
gen "$T.c2.wav" synth 0.8 sine B6 fade l 0.002 0.8 0.78 pad 0.4
gen "$T.c3.wav" synth 0.8 sine G#6 fade l 0.002 0.8 0.78 pad 0.4
sx -m -v 0.9 "$T.drum.wav" -v 0.6 "$T.sweep.wav" -v 0.5 "$T.c1.wav" -v 0.35 "$T.c2.wav" -v 0.35 "$T.c3.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 40 40 70
LEVEL=-3

# A star is won: a quick upward sparkle of high pings in a bright hall.
i=0
for note in G6 B6 D7 G7 B7; do
  gen "$T.p$i.wav" synth 0.25 sine $note fade l 0 0.25 0.24 pad "$((i * 1985))s"
  i=$((i + 1))
done
gen "$T.sweep.wav" synth 0.35 sine 1200:4800 fade q 0.01 0.35 0.2 gain -10
sx -m "$T.p0.wav" "$T.p1.wav" "$T.p2.wav" "$T.p3.wav" "$T.p4.wav" "$T.sweep.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.4 reverb 55 40 90

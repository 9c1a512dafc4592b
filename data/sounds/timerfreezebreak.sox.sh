# Ice breaking off a frozen chest or timer: a sharp crack, then glassy
# shards tinkling down.
gen "$T.crack.wav" synth 0.09 whitenoise highpass 1500 fade l 0 0.09 0.08
i=0
for note in C7 G6 E7 A6 D7; do
  gen "$T.s$i.wav" synth 0.2 sine $note fade l 0 0.2 0.19 gain -6 pad "$((2400 + i * 3100))s"
  i=$((i + 1))
done
sx -m "$T.crack.wav" "$T.s0.wav" "$T.s1.wav" "$T.s2.wav" "$T.s3.wav" "$T.s4.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.15 reverb 35 40 60
LEVEL=-2

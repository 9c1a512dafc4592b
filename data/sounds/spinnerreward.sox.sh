# A spinner paid out: its rotor winds down in a few slowing clicks.
i=0
at=0
for step in 2200 2600 3100 3800 4800; do
  gen "$T.t$i.wav" synth 0.03 square $((1400 - i * 150)) fade l 0 0.03 0.028 highpass 400 pad "${at}s"
  at=$((at + step))
  i=$((i + 1))
done
sx -m "$T".t*.wav "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.1 reverb 20 50 30
LEVEL=-4

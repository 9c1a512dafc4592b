# A path is complete: a rising arpeggio of soft bells with a shimmer.
# Each bell is a note and a quieter partial two octaves up, 75 ms apart.
i=0
for f in 523.25 659.26 783.99 1046.5; do
  gen "$T.n$i.wav" synth 0.7 sine "$f" synth sine mix "$(awk "BEGIN{print $f * 4}")" \
      fade l 0.004 0.7 0.68 pad "$((i * 3308))s"
  i=$((i + 1))
done
gen "$T.air.wav" synth 0.9 pinknoise fade h 0.3 0.9 0.5 highpass 5000 gain -14
sx -m "$T.n0.wav" "$T.n1.wav" "$T.n2.wav" "$T.n3.wav" "$T.air.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.4 reverb 45 50 80

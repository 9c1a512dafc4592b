# An unlocked network's points are counted: a quick run of rising ticks
# ending on a bright ring.
i=0
for f in 1760 1975.5 2217.5 2637; do
  gen "$T.t$i.wav" synth 0.05 square "$f" fade q 0.001 0.05 0.04 lowpass 7000 pad "$((i * 2646))s"
  i=$((i + 1))
done
gen "$T.ring.wav" synth 0.5 sine 3520 synth sine mix 5274 fade l 0.002 0.5 0.49 pad 0.26
sx -m -v 0.4 "$T.t0.wav" -v 0.4 "$T.t1.wav" -v 0.4 "$T.t2.wav" -v 0.4 "$T.t3.wav" -v 0.6 "$T.ring.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.1 reverb 25 50 40
LEVEL=-3

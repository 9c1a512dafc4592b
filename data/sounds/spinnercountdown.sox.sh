# A spinner about to turn again: a ratchet that ticks faster and higher over
# two seconds, ending in a short wind-up.
i=0
at=0
for step in 13000 11000 9200 7800 6600 5600 4800 4200 3700 3300 3000; do
  pitch=$((900 + i * 90))
  gen "$T.t$i.wav" synth 0.03 square $pitch fade l 0 0.03 0.028 highpass 400 pad "${at}s"
  at=$((at + step))
  i=$((i + 1))
done
gen "$T.wind.wav" synth 0.35 sawtooth 300:900 fade q 0.2 0.35 0.08 lowpass 2500 gain -12 pad "${at}s"
sx -m "$T".t*.wav "$T.wind.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" reverb 20 50 30
LEVEL=-4

# The siren's song: a wordless voice gliding through a slow, falling
# phrase with a gentle vibrato and a soft breath under it, in a wide hall.
i=0
for glide in E5:A5 A5:G5 G5:E5 E5:C5; do
  gen "$T.v$i.wav" synth 0.5 sine $glide sine fmod 5.5 2 fade q 0.08 0.5 0.12 pad "$((i * 19845))s"
  i=$((i + 1))
done
gen "$T.over.wav" synth 2.0 sine 1320 sine fmod 5.5 4 fade q 0.4 2.0 0.6 gain -20
gen "$T.air.wav" synth 2.0 pinknoise lowpass 1800 fade q 0.3 2.0 0.5 gain -28
sx -m "$T.v0.wav" "$T.v1.wav" "$T.v2.wav" "$T.v3.wav" "$T.over.wav" "$T.air.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" chorus 0.6 0.8 50 0.4 0.25 2 -s reverb 60 50 100 trim 0 2.3 fade 0 2.3 0.3
LEVEL=-3

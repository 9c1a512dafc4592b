# The Keeper's murmur as a quote appears: a soft, low "hm-hmm", a hum
# falling in pitch with a breathy band of noise, both pulsing like two
# syllables.
gen "$T.hum.wav" synth 0.7 sine 175:135 sine 350:270 fade q 0.06 0.7 0.3 tremolo 4.5 65
gen "$T.breath.wav" synth 0.7 brownnoise fade q 0.06 0.7 0.3 bandpass 420 1.5q tremolo 4.5 55
sx -m -v 0.9 "$T.hum.wav" -v 0.35 "$T.breath.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" lowpass 1400 pad 0 0.1
LEVEL=-8

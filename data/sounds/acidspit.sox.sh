# A glob spits acid: a wet pop, then the hiss and fizz of the acid in flight.
gen "$T.pop.wav" synth 0.12 sine 260:90 fade l 0 0.12 0.1
gen "$T.hiss.wav" synth 0.55 whitenoise highpass 2500 lowpass 7000 tremolo 28 60 fade q 0.02 0.55 0.35 gain -6
sx -m "$T.pop.wav" "$T.hiss.wav" "$WAV"
LEVEL=-3

# A star grows: a warm gold swell, a rising shimmer of two detuned tones
# that blooms and settles on a bright ping.
gen "$T.a.wav" synth 0.7 sine 660:1320 fade q 0.35 0.7 0.2
gen "$T.b.wav" synth 0.7 sine 664:1328 fade q 0.35 0.7 0.2
gen "$T.air.wav" synth 0.7 pinknoise fade q 0.4 0.7 0.25 bandpass 5200 1.5q gain -14
gen "$T.ping.wav" synth 0.4 sine E7 fade l 0 0.4 0.38 pad 0.6
sx -m -v 0.5 "$T.a.wav" -v 0.5 "$T.b.wav" -v 0.6 "$T.air.wav" -v 0.7 "$T.ping.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 45 40 80
LEVEL=-4

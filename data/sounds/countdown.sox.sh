# The sun timer's last ten seconds: a bright two-tone bell strike that asks
# for haste, each partial dying fast.
gen "$T.p1.wav" synth 0.35 sine 1320 fade l 0.002 0.35 0.34
gen "$T.p2.wav" synth 0.2 sine 1980 fade l 0.002 0.2 0.19
gen "$T.knock.wav" synth 0.03 square 700 fade q 0.001 0.03 0.028 lowpass 3000
sx -m -v 1 "$T.p1.wav" -v 0.5 "$T.p2.wav" -v 0.5 "$T.knock.wav" "$WAV"
LEVEL=-4

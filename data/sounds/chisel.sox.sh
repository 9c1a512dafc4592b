# A mason's chisel at work: three bright taps of steel on stone, each a
# short metallic ping over a click of grit, a little uneven in time.
gen "$T.tap.wav" synth 0.09 sine 2350 sine 3710 fade q 0.001 0.09 0.08 gain -6
gen "$T.click.wav" synth 0.03 whitenoise fade l 0 0.03 0.028 highpass 2500
sx -m -v 1 "$T.tap.wav" -v 0.6 "$T.click.wav" "$T.one.wav"
gen "$T.gap1.wav" trim 0 0.07
gen "$T.gap2.wav" trim 0 0.09
sx "$T.one.wav" "$T.gap1.wav" "$T.one.wav" "$T.gap2.wav" "$T.one.wav" "$WAV"
LEVEL=-4

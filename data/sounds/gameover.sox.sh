# Game over: a slow falling minor line on a dull horn over a low stone
# rumble, ending on a dark chord that fades into the hall.
horn() { # horn FILE LENGTH NOTES...
  local f=$1 len=$2; shift 2
  local args=(synth "$len" sawtooth "$1"); shift
  for n in "$@"; do args+=(synth sawtooth mix "$n"); done
  gen "$f" "${args[@]}" lowpass 900 lowpass 1400 fade q 0.04 "$len" 0.12
}
horn "$T.1.wav" 0.38 G4
horn "$T.2.wav" 0.38 F4
horn "$T.3.wav" 0.38 Eb4
horn "$T.4.wav" 1.6 C3 G3 C4 Eb4
sx "$T.4.wav" "$T.4f.wav" fade q 0 1.6 1.3
sx "$T.1.wav" "$T.2.wav" "$T.3.wav" "$T.4f.wav" "$T.seq.wav"
gen "$T.rumble.wav" synth 2.7 brownnoise fade q 0.3 2.7 1.2 lowpass 120
sx -m -v 1 "$T.seq.wav" -v 0.7 "$T.rumble.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.5 reverb 60 50 100
LEVEL=-3

# A level is lost: three falling horn notes over a low thud, fading into
# the hall; shorter and lighter than the end of a game.
horn() { # horn FILE LENGTH NOTES...
  local f=$1 len=$2; shift 2
  local args=(synth "$len" sawtooth "$1"); shift
  for n in "$@"; do args+=(synth sawtooth mix "$n"); done
  gen "$f" "${args[@]}" lowpass 1000 lowpass 1500 fade q 0.03 "$len" 0.1
}
horn "$T.1.wav" 0.3 D4
horn "$T.2.wav" 0.3 Bb3
horn "$T.3.wav" 1.0 G3 D4
sx "$T.3.wav" "$T.3f.wav" fade q 0 1.0 0.8
sx "$T.1.wav" "$T.2.wav" "$T.3f.wav" "$T.seq.wav"
gen "$T.thud.wav" synth 0.5 brownnoise lowpass 150 fade q 0.01 0.5 0.4
sx -m -v 1 "$T.seq.wav" -v 0.6 "$T.thud.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.3 reverb 50 50 80
LEVEL=-3

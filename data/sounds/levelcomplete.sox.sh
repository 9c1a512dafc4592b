# Level complete: a short brass fanfare (three pickup notes, then the chord).
brass() { # brass FILE LENGTH NOTES...
  local f=$1 len=$2; shift 2
  local args=(synth "$len" sawtooth "$1"); shift
  for n in "$@"; do args+=(synth sawtooth mix "$n"); done
  gen "$f" "${args[@]}" lowpass 2200 lowpass 3400 fade q 0.015 "$len" 0.05
}
brass "$T.1.wav" 0.13 G4 D5
brass "$T.2.wav" 0.13 C5 G5
brass "$T.3.wav" 0.13 E5 C6
brass "$T.4.wav" 0.16 D5 B5
brass "$T.5.wav" 1.1 C5 E5 G5 C6
sx "$T.5.wav" "$T.5f.wav" fade q 0 1.1 0.7
sx "$T.1.wav" "$T.2.wav" "$T.3.wav" "$T.4.wav" "$T.5f.wav" "$T.seq.wav"
gen "$T.drum.wav" synth 0.5 brownnoise fade l 0 0.5 0.45 lowpass 180 pad 0.55
sx -m -v 1 "$T.seq.wav" -v 0.8 "$T.drum.wav" "$T.mix.wav"
sx "$T.mix.wav" "$WAV" pad 0 0.6 reverb 50 50 90

#!/usr/bin/env bash
# Renders one sound recipe to Ogg Vorbis:  render.sh RECIPE OUT.ogg WORKDIR
# A recipe is a bash fragment that writes "$WAV" with sox. It may use:
#   gen FILE EFFECTS...   synthesise from nothing (44100 Hz, mono, 16 bit)
#   sx ARGS...            plain sox
#   $T                    a prefix for its temporary files
#   LEVEL=-N              peak level in dBFS of the result (default -1)
# sox runs with -R, so noise is the same on every run. The result is stored at
# 22050 Hz: the game keeps every effect decoded in memory, and none of them
# needs more.
set -euo pipefail
recipe=$1 out=$2 work=$3
name=$(basename "$recipe" .sox.sh)
mkdir -p "$work" "$(dirname "$out")"
WAV=$work/$name.wav
T=$work/$name.part
LEVEL=-1
RATE=44100
sx() { sox -R -V1 "$@"; }
gen() { local f=$1; shift; sx -n -r $RATE -c 1 -b 16 "$f" "$@"; }
# shellcheck source=/dev/null
source "$recipe"
sx "$WAV" -b 16 "$work/$name.final.wav" rate -v 22050 gain -n "$LEVEL"
oggenc -Q -q 4 --serial 1 -o "$out.tmp" "$work/$name.final.wav"
mv "$out.tmp" "$out"
rm -f "$T".*.wav "$WAV" "$work/$name.final.wav"

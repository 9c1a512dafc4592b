#!/usr/bin/env bash
# Makes tone.mp3, the MP3 fixture of the audio tests: half a second of a
# 440 Hz sine at half scale, 44100 Hz mono, 64 kbit/s constant bit rate.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp --suffix=.wav)
trap 'rm -f "$tmp"' EXIT
sox -n -r 44100 -c 1 -b 16 "$tmp" synth 0.5 sine 440 vol 0.5
lame --quiet -m m -b 64 --cbr "$tmp" tone.mp3

#!/usr/bin/env bash
# Makes the seed files of the wav, ogg and sound_source fuzz targets: short tones of our own.
set -euo pipefail
cd "$(dirname "$0")"
sox -n -r 8000 -c 1 -b 8 wav/mono8.wav synth 0.05 sine 300
sox -n -r 22050 -c 2 -b 16 wav/stereo16.wav synth 0.02 square 500 vol 0.3
tmp=$(mktemp --suffix=.wav)
trap 'rm -f "$tmp"' EXIT
sox -n -r 8000 -c 1 -b 16 "$tmp" synth 0.1 sine 440 vol 0.5
oggenc --quiet -q 0 -o ogg/mono.ogg "$tmp"
sox -n -r 11025 -c 2 -b 16 "$tmp" synth 0.1 sine 220 sine 330 vol 0.5
oggenc --quiet -q 0 -o ogg/stereo.ogg "$tmp"
# The sound-source target reads both formats.
mkdir -p sound_source
cp wav/*.wav ogg/*.ogg sound_source/

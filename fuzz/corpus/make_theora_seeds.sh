#!/usr/bin/env bash
# Makes the seed files of the Theora packet fuzz target with clipgen:
# two small clips and one cut inside its headers.
# Usage: fuzz/corpus/make_theora_seeds.sh <path of clipgen>
set -euo pipefail
clipgen=$(realpath "$1")
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$clipgen" --demo spinner --frames 3 --size 16x16 --out "$tmp/a/spin" --no-alpha >/dev/null
"$clipgen" --demo ring --frames 2 --size 24x8 --quality 10 --out "$tmp/b/ring" --no-alpha >/dev/null
cp "$tmp/a/spin.theora" theora_packets/spinner_16x16.theora
cp "$tmp/b/ring.theora" theora_packets/ring_24x8.theora
head -c 3000 "$tmp/a/spin.theora" > theora_packets/cut_in_headers.theora

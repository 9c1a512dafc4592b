#!/usr/bin/env bash
# Builds the benchmarks optimised and runs every one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVH_BENCH=ON -DVH_TESTS=OFF >/dev/null
cmake --build build/bench -j "${JOBS:-$(nproc)}"
found=0
for b in build/bench/bench/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $b"
  "$b" "$@"
done
[ $found -eq 1 ] || echo "no benchmarks built yet"

#!/usr/bin/env bash
# Builds the benchmarks optimised and runs every one of them; the game's own
# benchmark (bench_game) runs the game in a private X server. Arguments go to
# the Google Benchmark programs; BENCH_GAME_ARGS to bench_game.
set -euo pipefail
cd "$(dirname "$0")/.."
# Warnings are printed and do not stop the build (make test checks them).
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVH_BENCH=ON -DVH_TESTS=OFF \
  -DVH_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build build/bench -j "${JOBS:-$(nproc)}"
found=0
for b in build/bench/bench/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $b"
  if [ "$(basename "$b")" = bench_game ]; then
    # shellcheck source=scripts/xvfb.sh
    source scripts/xvfb.sh
    start_xvfb
    trap stop_xvfb EXIT
    # shellcheck disable=SC2086
    SDL_AUDIODRIVER=dummy "$b" ${BENCH_GAME_ARGS:-} || echo "bench_game: some runs did not finish"
    stop_xvfb
    trap - EXIT
  else
    "$b" "$@"
  fi
done
[ $found -eq 1 ] || echo "no benchmarks built yet"

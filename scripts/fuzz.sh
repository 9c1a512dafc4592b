#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes each for FUZZ_TIME seconds
# (default 30; 0 only builds them), starting from its seed corpus. Run one with
#   build/fuzz/fuzz/fuzz_<format> fuzz/corpus/<format> -max_total_time=300
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVH_FUZZ=ON -DVH_TESTS=OFF -DVH_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build build/fuzz -j "${JOBS:-$(nproc)}"
FUZZ_TIME=${FUZZ_TIME:-30}
if [ "$FUZZ_TIME" != 0 ]; then
  for f in build/fuzz/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    name=${f##*/fuzz_}
    mkdir -p "build/fuzz/corpus/$name"
    # A refused dataset file writes the fatal-error banner; keep the output
    # (not the sanitizers' reports) short.
    extra=()
    [ "$name" = dataset_file ] && extra=(-close_fd_mask=2)
    echo "== $f for ${FUZZ_TIME}s"
    "$f" "build/fuzz/corpus/$name" "fuzz/corpus/$name" -max_total_time="$FUZZ_TIME" -print_final_stats=1 "${extra[@]}"
  done
fi

#!/usr/bin/env bash
# Builds and runs every test twice: a normal build and an AddressSanitizer +
# UndefinedBehaviorSanitizer build, each in its own folder. Tests that need a
# window share one Xvfb started here for the whole run.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}

configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

source scripts/xvfb.sh
start_xvfb
trap stop_xvfb EXIT

export VH_UNATTENDED=1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0

status=0
echo "== normal build"
configure_and_build build/normal -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/normal --output-on-failure -j "$JOBS" --timeout 600 || status=1

echo "== sanitizer build (address, undefined)"
configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DVH_SANITIZE=ON
ctest --test-dir build/asan --output-on-failure -j "$JOBS" --timeout 900 || status=1

if [ $status -ne 0 ]; then echo "TESTS FAILED"; else echo "ALL TESTS PASSED"; fi
exit $status

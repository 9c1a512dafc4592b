#!/usr/bin/env bash
# Builds and runs every test twice: a normal build (the one `make run` starts)
# and an AddressSanitizer + UndefinedBehaviorSanitizer build, each in its own
# folder. Window tests start an X server of their own. Ends with a table of
# the phases and their times (docs/ci.md says what each one does).
#
#   PHASES="normal-build normal-suite"  runs only those phases (in their order);
#   JOBS=<n>                            builds with n jobs (default: nproc);
#   TEST_JOBS=<n>                       runs n tests at once (default: twice JOBS).
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}
# A window test spends most of its time waiting for the game's clock, at a
# fraction of a core: the suites run twice as many tests as there are cores.
TEST_JOBS=${TEST_JOBS:-$((JOBS * 2))}
ALL_PHASES="set-up normal-build normal-suite sanitizer-build sanitizer-suite"
PHASES=${PHASES:-$ALL_PHASES}

export VH_UNATTENDED=1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0
# The programs of the window tests show on the test's own X server only.
unset DISPLAY

# Both builds take the project's warnings for errors (the switch rebuilds
# nothing of what `make run` built in build/normal; cmake/Project.cmake).
configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DVH_WARNINGS_AS_ERRORS=ON "$@" >/dev/null && cmake --build "$dir" -j "$JOBS"
}

phase_set-up() { bash scripts/setup.sh; }
phase_normal-build() { configure_and_build build/normal -DCMAKE_BUILD_TYPE=RelWithDebInfo; }
# Runs one build's suite. In CI a test that skips itself fails the suite:
# what a build cannot run is not registered in it.
run_suite() {
  local dir=$1 timeout=$2 out status
  out=$(mktemp)
  ctest --test-dir "$dir" --output-on-failure -j "$TEST_JOBS" --timeout "$timeout" | tee "$out"
  status=${PIPESTATUS[0]}
  if [ -n "${CI:-}" ] && [ "$CI" != false ] && [ "$CI" != 0 ] && grep -q '\*\*\*Skipped' "$out"; then
    echo "In CI no test may skip itself; these did:"
    grep '\*\*\*Skipped' "$out"
    status=1
  fi
  rm -f "$out"
  return "$status"
}
phase_normal-suite() { run_suite build/normal 900; }
# The sanitizer build is clang's (it also builds the fuzz targets, whose seeds
# run as tests) and uses the content the normal build generated.
phase_sanitizer-build() {
  CC=clang CXX=clang++ configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DVH_SANITIZE=ON \
    -DVH_CONTENT_FROM="$ROOT/build/normal"
}
phase_sanitizer-suite() { run_suite build/asan 1200; }

names=() walls=() cpus=() results=()
status=0
start_all=$SECONDS
# The CPU seconds this shell's children used so far (user + system), into
# $cpu_now. `times` must run in this shell: in a subshell ($(...)) it would
# know no children.
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
read_children_cpu() {
  times > "$times_file"
  cpu_now=$(awk 'END {
    n = split($0, f, " "); s = 0
    for (i = 1; i <= n; i++) { split(f[i], m, "m"); sub("s", "", m[2]); s += m[1] * 60 + m[2] }
    printf "%d", s }' "$times_file")
}

for phase in $ALL_PHASES; do
  case " $PHASES " in *" $phase "*) ;; *) continue ;; esac
  echo "== $phase ($JOBS jobs)"
  read_children_cpu; wall0=$SECONDS cpu0=$cpu_now
  if "phase_$phase"; then result=passed; else result=FAILED; status=1; fi
  read_children_cpu
  names+=("$phase") walls+=($((SECONDS - wall0))) cpus+=($((cpu_now - cpu0))) results+=("$result")
  # A build that failed leaves nothing for its suite to run.
  if [ "$result" = FAILED ] && [[ $phase == *-build || $phase == set-up ]]; then break; fi
done

echo
echo "== phases on $(nproc) cores, $JOBS build jobs, $TEST_JOBS test jobs"
printf '%-18s %9s %9s  %s\n' phase "wall s" "cpu s" result
for i in "${!names[@]}"; do
  printf '%-18s %9d %9d  %s\n' "${names[$i]}" "${walls[$i]}" "${cpus[$i]}" "${results[$i]}"
done
printf '%-18s %9d\n' total $((SECONDS - start_all))
if [ $status -ne 0 ]; then echo "TESTS FAILED"; else echo "ALL TESTS PASSED"; fi
exit $status

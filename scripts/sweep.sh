#!/usr/bin/env bash
# Plays the computer player over a range of seeds, several courses at once,
# each on a store of its own; not part of CI (`make sweep SEEDS=1000-1099`).
# For every seed: a greedy story course and a collecting one, each from the
# name entry to the score book on a new store; then a greedy hero game up to
# the end of hero2's l2c, from the store the seed's greedy story left (or,
# when that course failed, the first greedy story's store that passed).
# Prints a line per course as it ends, then the number of courses, how many
# passed, and the first line of each failure. Exits 1 when any course failed.
#
#   SEEDS=a-b or a,b,c     the seeds (default 1000-1009)
#   KINDS="greedy collector hero"   the courses of each seed
#   JOBS=<n>               courses at once (default: nproc)
#   OUT=<folder>           the courses' homes and logs (default build/sweep)
#   PLAYER=<program>       default build/normal/tests/player/glimmerock_player
#   DATA=<folder>          default build/normal/gamedata
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SEEDS=${SEEDS:-1000-1009}
KINDS=${KINDS:-greedy collector hero}
JOBS=${JOBS:-$(nproc)}
OUT=$(realpath -m "${OUT:-build/sweep}")
PLAYER=$(realpath -m "${PLAYER:-build/normal/tests/player/glimmerock_player}")
DATA=$(realpath -m "${DATA:-build/normal/gamedata}")
export OUT PLAYER DATA ROOT

for need in "$PLAYER" "$DATA"; do
  if [ ! -e "$need" ]; then
    echo "sweep: $need is missing; run 'make build' first" >&2
    exit 2
  fi
done

seeds=()
for part in ${SEEDS//,/ }; do
  if [[ $part =~ ^([0-9]+)-([0-9]+)$ ]]; then
    for ((s = BASH_REMATCH[1]; s <= BASH_REMATCH[2]; s++)); do seeds+=("$s"); done
  elif [[ $part =~ ^[0-9]+$ ]]; then
    seeds+=("$part")
  else
    echo "sweep: SEEDS takes a-b or a comma list of numbers, not \"$part\"" >&2
    exit 2
  fi
done
if [ ${#seeds[@]} -eq 0 ]; then
  echo "sweep: no seeds" >&2
  exit 2
fi

rm -rf "$OUT"
mkdir -p "$OUT/results"
export VH_UNATTENDED=1 SDL_AUDIODRIVER=dummy
unset DISPLAY VH_PLAYER_SEED VH_REDRAW

# One course: kind (greedy, collector or hero) and seed. Its home, its
# player's output and one result line ("passed" or "FAILED: <first line>").
run_course() {
  local kind=$1 seed=$2 home="$OUT/$1-$2" out args status line started
  mkdir -p "$home"
  if [ "$kind" = hero ]; then
    local from="$OUT/greedy-$seed"
    if [ ! -f "$OUT/results/greedy-$seed" ] || ! grep -q '^passed' "$OUT/results/greedy-$seed"; then
      from=$(grep -l '^passed' "$OUT"/results/greedy-* 2>/dev/null | head -n 1)
      from=${from:+$OUT/$(basename "$from")}
    fi
    if [ -z "$from" ]; then
      echo "FAILED: no greedy story course passed to start the hero game from" > "$OUT/results/$kind-$seed"
      echo "hero $seed: FAILED: no greedy story course passed to start the hero game from"
      return
    fi
    cp "$from"/store-* "$home"/
    args=(--mode hero --style greedy --hero-until l2c)
  else
    args=(--mode story --style "$kind")
  fi
  out="$home/player.out"
  started=$SECONDS
  "$PLAYER" "${args[@]}" --seed "$seed" --home "$home" --data "$DATA" > "$out" 2>&1
  status=$?
  if [ $status -eq 0 ] && grep -q '^PLAYER PASSED' "$out"; then
    line=passed
  else
    line=$(grep -m 1 '^PLAYER FAILED' "$out")
    line="FAILED: ${line:-the player ended with status $status} (log: $out)"
  fi
  echo "$line" > "$OUT/results/$kind-$seed"
  echo "$kind $seed: $line ($((SECONDS - started)) s)"
}
export -f run_course

start=$SECONDS
list=()
for kind in $KINDS; do
  [ "$kind" = hero ] && continue
  for seed in "${seeds[@]}"; do list+=("$kind $seed"); done
done
# The stories first: each hero game starts from a story's store.
printf '%s\n' "${list[@]}" | xargs -P "$JOBS" -L 1 bash -c 'run_course "$0" "$1"'
if [[ " $KINDS " == *" hero "* ]]; then
  printf '%s\n' "${seeds[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_course hero {}'
fi

courses=0 passed=0 failures=()
for result in "$OUT"/results/*; do
  courses=$((courses + 1))
  if grep -q '^passed' "$result"; then
    passed=$((passed + 1))
  else
    failures+=("$(basename "$result"): $(head -n 1 "$result")")
  fi
done
echo
echo "== sweep of seeds $SEEDS ($KINDS) in $((SECONDS - start)) s"
echo "courses $courses, passed $passed, failed $((courses - passed))"
for failure in "${failures[@]}"; do echo "  $failure"; done
[ $passed -eq $courses ]

#!/usr/bin/env bash
# Starts the game from the build tree (built by `make run` before this runs),
# in its data folder; arguments go to the game (-log, -quorbelt), and
# `make run ARGS="-log -quorbelt"` passes them here.
set -euo pipefail
cd "$(dirname "$0")/.."
GAME=build/normal/glimmerock
if [ ! -x "$GAME" ]; then
  echo "The game was not built: run \`make run\` (or build build/normal) first." >&2
  exit 1
fi
cd build/normal/gamedata
exec "../glimmerock" "$@"

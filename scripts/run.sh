#!/usr/bin/env bash
# Starts the game from the build tree (built by `make run` before this runs).
set -euo pipefail
cd "$(dirname "$0")/.."
GAME=build/normal/glimmerock
if [ ! -x "$GAME" ]; then
  echo "The engine and its tools are built, but the game itself does not exist yet." >&2
  exit 1
fi
cd build/normal/gamedata
exec "../glimmerock" "$@"

#!/usr/bin/env bash
# Installs the Debian packages the build, the content pipeline and the tests need.
# Idempotent: checks each package with dpkg-query and installs only the missing ones.
set -euo pipefail

PACKAGES=(
  # toolchain and test frameworks
  cmake ninja-build g++ pkg-config make
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # a fast linker and a compiler cache (used when found)
  mold ccache
  # the game's libraries
  libpng-dev zlib1g-dev libjpeg62-turbo-dev
  libogg-dev libvorbis-dev libtheora-dev
  libsdl2-dev libsqlite3-dev libcurl4-openssl-dev
  libmpg123-dev libopenmpt-dev
  libfreetype-dev fonts-dejavu-core
  # renderer test oracle and benchmark reference
  libpixman-1-dev
  # content pipeline
  librsvg2-bin sox libsox-fmt-mp3 vorbis-tools lame
  # window tests
  xvfb xdotool imagemagick x11-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"

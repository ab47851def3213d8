#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, configure and build.
# Usage: source scripts/setup.sh
# NAVO_BUILD_TYPE picks the build type (RelWithDebInfo by default) and NAVO_BUILD_TARGETS
# the targets to build (all by default). The script never reads its positional
# parameters: when sourced they are the caller's (the program's or ctest's arguments).
set -euo pipefail

NAVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
NAVO_BUILD_TYPE="${NAVO_BUILD_TYPE:-RelWithDebInfo}"
NAVO_BUILD_TARGETS="${NAVO_BUILD_TARGETS:-}"
NAVO_BUILD_DIR="${NAVO_BUILD_DIR:-$NAVO_ROOT/build}"

NAVO_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev libgl-dev
  libgtest-dev libgmock-dev
  z80asm cpmtools libdsk-utils srecord binutils-z80 pasmo
  ncurses-term xvfb xauth xdotool imagemagick
  unrtf socat netcat-openbsd
  clang libclang-rt-14-dev
)

navo_install_missing() {
  local missing=()
  for p in "${NAVO_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "Missing packages (${missing[*]}) and no root rights to install them." >&2; return 1
    fi
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

navo_build() {
  cmake -S "$NAVO_ROOT" -B "$NAVO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$NAVO_BUILD_TYPE" >/dev/null
  local targets=()
  for t in $NAVO_BUILD_TARGETS; do targets+=(--target "$t"); done
  cmake --build "$NAVO_BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
}

navo_install_missing
navo_build

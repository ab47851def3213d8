#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, configure and build.
# Usage: source scripts/setup.sh
# NAVO_BUILD_TYPE picks the build type (RelWithDebInfo by default), NAVO_BUILD_TARGETS
# the targets to build (all by default) and NAVO_TESTS whether the tests are built with
# the tools they use (1, the default) or the programs alone (0: ./run.sh). The script never reads its positional
# parameters: when sourced they are the caller's (the program's or ctest's arguments).
set -euo pipefail

NAVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
NAVO_BUILD_TYPE="${NAVO_BUILD_TYPE:-RelWithDebInfo}"
NAVO_BUILD_TARGETS="${NAVO_BUILD_TARGETS:-}"
NAVO_BUILD_DIR="${NAVO_BUILD_DIR:-$NAVO_ROOT/build}"
NAVO_TESTS="${NAVO_TESTS:-1}"

# Building and running the programs; z80asm and cpmtools write the shipped system disk;
# libxcb asks the X window manager about the frames it draws.
NAVO_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev libgl-dev libxcb1-dev
  z80asm cpmtools
)
# The tests: GoogleTest, the outside tools they check against, a virtual X display for
# the window tests and openbox, the window manager they run under, clang and its
# sanitizer runtimes for the fuzz pass.
NAVO_TEST_PACKAGES=(
  libgtest-dev libgmock-dev
  libdsk-utils srecord binutils-z80 pasmo
  ncurses-term xvfb xauth xdotool imagemagick openbox x11-xkb-utils
  unrtf socat netcat-openbsd
  clang libclang-rt-14-dev
)
if [ "$NAVO_TESTS" = 1 ]; then NAVO_PACKAGES+=("${NAVO_TEST_PACKAGES[@]}"); fi

navo_install_missing() {
  local missing=() p want ok state
  local -A installed=()
  # One question to the package database for all of them, its answer read by bash itself:
  # a process per package costs a tenth of a second or more on a busy machine.
  while read -r p want ok state; do
    [ "$want $ok $state" = "install ok installed" ] && installed[$p]=1
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "${NAVO_PACKAGES[@]}" 2>/dev/null || true)
  for p in "${NAVO_PACKAGES[@]}"; do
    [ -n "${installed[$p]:-}" ] || missing+=("$p")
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

# Whether the build folder is configured as asked: its build.ninja made, the build type
# asked, and the tests when they are asked (the programs alone build in a folder that has
# the tests too). Once configured, the build tool runs CMake again by itself when a
# CMakeLists.txt or cmake/ file changes, so a start with nothing changed configures nothing.
navo_configured() {
  local cache="$NAVO_BUILD_DIR/CMakeCache.txt"
  [ -f "$NAVO_BUILD_DIR/build.ninja" ] && [ -f "$cache" ] || return 1
  grep -qx "CMAKE_BUILD_TYPE:STRING=$NAVO_BUILD_TYPE" "$cache" || return 1
  [ "$NAVO_TESTS" != 1 ] || grep -qx "NAVO_TESTS:BOOL=ON" "$cache"
}

navo_build() {
  navo_configured || cmake -S "$NAVO_ROOT" -B "$NAVO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$NAVO_BUILD_TYPE" \
    -DNAVO_TESTS="$([ "$NAVO_TESTS" = 1 ] && echo ON || echo OFF)" >/dev/null
  local targets=()
  for t in $NAVO_BUILD_TARGETS; do targets+=(--target "$t"); done
  cmake --build "$NAVO_BUILD_DIR" --parallel "$(nproc)" "${targets[@]}"
}

navo_install_missing
navo_build

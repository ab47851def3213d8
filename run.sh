#!/usr/bin/env bash
# Installs what is missing, builds and starts Navo, or one of the tools:
#   ./run.sh            the emulator
#   ./run.sh tolva      the disk parameter calculator
#   ./run.sh perin      the text file converter
# Further words are passed to the program (for navo: the settings profile). Every program
# the README runs is built (navo, navo-cpmrun, navo-diskfmt, tolva, perin) before the one
# asked for starts; only what building and running them needs is installed.
set -euo pipefail
cd "$(dirname "$0")"
program="navo"
case "${1:-}" in
  tolva|perin|navo) program="$1"; shift ;;
esac
NAVO_BUILD_TARGETS="navo navo-cpmrun navo-diskfmt tolva perin"
NAVO_TESTS=0
source scripts/setup.sh
exec "$NAVO_BUILD_DIR/bin/$program" "$@"

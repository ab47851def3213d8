#!/usr/bin/env bash
# Installs what is missing, builds and starts Navo, or one of the tools:
#   ./run.sh            the emulator
#   ./run.sh tolva      the disk parameter calculator
#   ./run.sh perin      the text file converter
# Further words are passed to the program (for navo: the settings profile); only the
# program started is built, and only what building and running it needs is installed.
set -euo pipefail
cd "$(dirname "$0")"
program="navo"
case "${1:-}" in
  tolva|perin|navo) program="$1"; shift ;;
esac
NAVO_BUILD_TARGETS="$program"
NAVO_TESTS=0
source scripts/setup.sh
exec "$NAVO_BUILD_DIR/bin/$program" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
# Extra arguments go to ctest (for example: ./test.sh -L slow, ./test.sh -LE slow). A test
# without a time limit of its own is ended after ten minutes, so a hang fails the run.
set -euo pipefail
cd "$(dirname "$0")"
NAVO_TESTS=1
source scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
cd "$NAVO_BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"

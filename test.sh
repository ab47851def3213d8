#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
# Extra arguments go to ctest (for example: ./test.sh -L slow, ./test.sh -LE slow). A test
# without a time limit of its own is ended after ten minutes, so a hang fails the run.
# The CPU exercisers skip where the public test programs are missing (NAVO_TESTDATA_DIR);
# with NAVO_REQUIRE_TESTDATA=1 (as CI runs) they fail instead.
set -euo pipefail
cd "$(dirname "$0")"
NAVO_TESTS=1
source scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
cd "$NAVO_BUILD_DIR"
status=0
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@" || status=$?
# Each skipped exerciser said why in one line; they stand again below the summary.
missing="$(grep -h " is not in .*NAVO_TESTDATA_DIR" Testing/Temporary/LastTest.log 2>/dev/null | sort -u || true)"
if [ -n "$missing" ]; then
  echo "The CPU exercisers were skipped:"
  echo "$missing" | sed 's/^/  /'
fi
exit "$status"

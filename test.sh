#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
# Extra arguments go to ctest (for example: ./test.sh -L slow, ./test.sh -LE slow). A test
# without a time limit of its own is ended after ten minutes, so a hang fails the run.
# The tests that run the public test programs (the CPU exercisers, CP/M's own programs) skip
# where those are missing (NAVO_TESTDATA_DIR); with NAVO_REQUIRE_TESTDATA=1 (as CI runs) they
# fail instead.
set -euo pipefail
cd "$(dirname "$0")"
NAVO_TESTS=1
source scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
cd "$NAVO_BUILD_DIR"
status=0
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@" || status=$?
# A test skipped for want of the public test programs named every file it misses in one
# line; below the summary stands each such test with its files, one line a test.
awk '
  /^[0-9]+\/[0-9]+ Testing: / { test = $3 }
  / (is|are) not in .*NAVO_TESTDATA_DIR/ && !(test in files) {
    missing = $0; sub(/ (is|are) not in .*/, "", missing); files[test] = missing; order[++count] = test
    folder = $0; sub(/.* (is|are) not in /, "", folder); sub(/: set NAVO_TESTDATA_DIR.*/, "", folder)
  }
  END {
    if (count == 0) exit
    print "Skipped, the public test programs they run not being in " folder \
          " (set NAVO_TESTDATA_DIR to their folder; README, \"The CPU exercisers\"):"
    for (i = 1; i <= count; ++i) print "  " order[i] ": " files[order[i]]
  }' Testing/Temporary/LastTest.log 2>/dev/null || true
exit "$status"

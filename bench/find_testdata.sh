# Sourced by the bench scripts: sets `testdata` to the folder holding the test programs,
# where the build looks for them (NAVO_TESTDATA_DIR, then the shared folder beside the
# checkout). Needs `root`, the checkout.
testdata=""
for candidate in "${NAVO_TESTDATA_DIR:-}" "$root/../shared/testdata" /work/shared/testdata; do
  if [ -n "$candidate" ] && [ -e "$candidate/zexdoc.com" ]; then testdata="$candidate"; break; fi
done

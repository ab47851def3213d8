# Sourced by the bench scripts: sets `testdata` to the folder holding the test programs,
# where the build looks for them (NAVO_TESTDATA_DIR, then the shared folder beside the
# checkout); ends the script with a message naming NAVO_TESTDATA_DIR when neither holds
# them. Needs `root`, the checkout.
testdata=""
for candidate in "${NAVO_TESTDATA_DIR:-}" "$root/../shared/testdata"; do
  if [ -n "$candidate" ] && [ -e "$candidate/zexdoc.com" ]; then testdata="$candidate"; break; fi
done
if [ -z "$testdata" ]; then
  echo "The CPU test programs (zexdoc.com and the others) are in neither NAVO_TESTDATA_DIR" \
       "(${NAVO_TESTDATA_DIR:-not set}) nor $root/../shared/testdata:" \
       "set NAVO_TESTDATA_DIR to the folder that holds them." >&2
  exit 2
fi

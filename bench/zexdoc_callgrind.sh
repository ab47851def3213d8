#!/usr/bin/env bash
# Counts the host instructions of the executors' hot path: valgrind's callgrind runs
# navo-cpmrun over the Z80 exerciser's first group (its "OK" comes at about 279.3 million
# guest instructions; the run stops at 280 million) and prints the count. The count does
# not depend on the host's load, so two builds compare on a busy machine too.
# Needs valgrind; use a Release build:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target navo-cpmrun
#   bench/zexdoc_callgrind.sh [build-dir]        (default: build-rel)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-rel}"
source "$root/bench/find_testdata.sh"
cpmrun="$build/bin/navo-cpmrun"
for f in "$cpmrun" "$testdata/zexdoc.com"; do
  [ -e "$f" ] || { echo "missing $f" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
  "$cpmrun" --max-instructions 280000000 "$testdata/zexdoc.com" >"$work/screen.txt" 2>"$work/valgrind.txt" || status=$?
# navo-cpmrun ends a run at its instruction limit with exit code 3.
[ "$status" -eq 3 ] || { cat "$work/valgrind.txt" >&2; echo "navo-cpmrun ended with $status" >&2; exit 1; }
grep -q "OK" "$work/screen.txt" || { cat "$work/screen.txt" >&2; echo "the first group did not end" >&2; exit 1; }
count="$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/valgrind.txt")"
echo "zexdoc first group: $count host instructions"

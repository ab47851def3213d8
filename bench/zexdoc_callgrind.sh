#!/usr/bin/env bash
# Counts the host instructions of the executors' hot path: valgrind's callgrind runs
# navo-cpmrun over the Z80 exerciser's first group (its "OK" comes at about 279.3 million
# guest instructions; the run stops at 280 million) and prints the count. Then the same for
# a guest that counts for ever in HL and DE (200 million guest instructions), the cheapest
# instructions there are, so the watch of the guest's waits weighs most. Standard input is
# at its end in both: nothing can reach either guest, so the watch looks for a loop all
# along. The counts do not depend on the host's load, so two builds compare on a busy
# machine too.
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

# Runs navo-cpmrun under callgrind up to `limit` guest instructions; prints the host's count.
count() {  # name, limit, program
  local status=0
  valgrind --tool=callgrind --callgrind-out-file="$work/$1.out" \
    "$cpmrun" --max-instructions "$2" "$3" </dev/null >"$work/$1.txt" 2>"$work/$1.err" || status=$?
  # navo-cpmrun ends a run at its instruction limit with exit code 3.
  [ "$status" -eq 3 ] || { cat "$work/$1.err" >&2; echo "navo-cpmrun ended with $status" >&2; exit 1; }
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/$1.err"
}

zexdoc="$(count zexdoc 280000000 "$testdata/zexdoc.com")"
grep -q "OK" "$work/zexdoc.txt" || { cat "$work/zexdoc.txt" >&2; echo "the first group did not end" >&2; exit 1; }
echo "zexdoc first group: $zexdoc host instructions"

# INC HL; LD A,H; OR L; JR NZ,-5; INC DE; JR -8
printf '\x23\x7c\xb5\x20\xfb\x13\x18\xf8' >"$work/count.com"
echo "a count for ever: $(count count 200000000 "$work/count.com") host instructions"

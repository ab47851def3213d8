#!/usr/bin/env bash
# The cost of a counting T-state timer: the same count for ever in HL and DE runs once alone
# and once with timer 1 counting 1 ms periodically (native port map, ports BCh-BFh) under
# DI, so its interrupt is never taken and the guests do the same work. Prints the speed of
# both, run side by side so that both see the same load, and then callgrind's count of
# host instructions for each (the counts do not depend on the host's load). With one timer
# counting the guest should keep at least half its speed.
#   bench/timer_guest_bench.sh [build-dir]        (default: build-rel; use a Release build)
# Set NO_CALLGRIND=1 to skip the callgrind counts.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-rel}"
cpmrun="$build/bin/navo-cpmrun"
[ -e "$cpmrun" ] || { echo "missing $cpmrun" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME="$work"

# INC HL; LD A,H; OR L; JR NZ,-5; INC DE; JR -8
loop='\x23\x7c\xb5\x20\xfb\x13\x18\xf8'
printf "$loop" >count.com
# DI; interval 1 (OUT BEh, OUT BFh); OUT BCh with C5h: counting T-states, in milliseconds,
# periodic, its stub enabled; then the same loop.
printf "\xf3\x3e\x01\xd3\xbe\xaf\xd3\xbf\x3e\xc5\xd3\xbc$loop" >timer.com

limit=400000000
mips() { sed -n 's/.*mips=\([0-9.]*\).*/\1/p' "$1" | tail -1; }
run() {  # name, limit
  local status=0
  "$cpmrun" --max-instructions "$2" "$1.com" </dev/null >"$1.out" 2>"$1.err" || status=$?
  # navo-cpmrun ends a run at its instruction limit with exit code 3.
  [ "$status" -eq 3 ] || { cat "$1.err" >&2; echo "navo-cpmrun ended with $status" >&2; exit 1; }
}
run count "$limit" &
count_pid=$!
run timer "$limit"
wait "$count_pid"
alone="$(mips count.err)" timed="$(mips timer.err)"
echo "no timer:           $alone MIPS"
echo "one timer counting: $timed MIPS"
python3 -c "print(f'with / without a timer: {$timed / $alone:.3f}')"

[ "${NO_CALLGRIND:-0}" = 1 ] && exit 0
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }
count() {  # name, limit
  local status=0
  valgrind --tool=callgrind --callgrind-out-file="$work/$1.cg" \
    "$cpmrun" --max-instructions "$2" "$1.com" </dev/null >"$1.out" 2>"$1.err" || status=$?
  [ "$status" -eq 3 ] || { cat "$1.err" >&2; echo "navo-cpmrun ended with $status" >&2; exit 1; }
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$1.err"
}
echo "no timer, 100 million instructions:           $(count count 100000000) host instructions"
echo "one timer counting, 100 million instructions: $(count timer 100000000) host instructions"

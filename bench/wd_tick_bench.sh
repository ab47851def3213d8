#!/usr/bin/env bash
# The cost of the WD179x's index clock: the Z80 exerciser preceded by one WD179x Restore
# (OUT 08h: the clock then runs for the whole run) against the same exerciser preceded by
# programming a 16/64FDC timer in T-state mode (OUT 15h). The clock takes every pass off the
# quiet path; the timer ends a quiet stretch only at its expiry. Run side by side, so both
# see the same load; prints both rates and their ratio.
#
#   bench/wd_tick_bench.sh [build-dir] [instructions]    (defaults: build, 400000000)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
limit="${2:-400000000}"
source "$root/bench/find_testdata.sh"
cpmrun="$build/bin/navo-cpmrun"
for f in "$cpmrun" "$testdata/zexdoc.com"; do
  [ -e "$f" ] || { echo "missing $f" >&2; exit 2; }
done
command -v z80asm >/dev/null || { echo "z80asm is needed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$testdata/zexdoc.com" zexdoc.bin
# The prefix does its OUT, moves a mover high, and the mover copies the exerciser down to
# 0100h and starts it there.
prefix() {  # port value file
  cat >"$3.z80" <<ASM
        org 0100h
        ld a,$2
        out ($1),a
        ld hl,mover
        ld de,0f000h
        ld bc,moverend-mover
        ldir
        jp 0f000h
mover:  ld hl,payload
        ld de,0100h
        ld bc,payloadend-payload
        ldir
        jp 0100h
moverend:
payload: incbin "zexdoc.bin"
payloadend:
ASM
  z80asm -o "$3" "$3.z80"
}
prefix 08h 00h wd.com      # Restore
prefix 15h 0ffh timer.com  # board timer 1: 16 320 us, counted from the T-states

# Rates by processor time (user and system) of each run, so the load of a shared machine
# counts little; the runs alternate, twice each.
python3 - "$cpmrun" "$limit" <<'PY'
import resource, subprocess, sys
cpmrun, limit = sys.argv[1], sys.argv[2]
def run(program):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    r = subprocess.run([cpmrun, "--max-instructions", limit, program], stdin=subprocess.DEVNULL,
                       capture_output=True, text=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if "instruction exerciser" not in r.stdout:
        sys.exit(program + " did not start the exerciser:\n" + r.stderr)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return int(limit) / cpu / 1e6
rates = {"timer.com": [], "wd.com": []}
for _ in range(2):
    for program in rates:
        rates[program].append(run(program))
t, w = max(rates["timer.com"]), max(rates["wd.com"])
print("timer first: %.1f MIPS of processor time" % t)
print("WD first:    %.1f MIPS of processor time" % w)
print("WD / timer rate: %.3f" % (w / t))
PY

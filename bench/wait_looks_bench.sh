#!/usr/bin/env bash
# The cost of the headless console's watch of a guest's looks, where it matters most: a wait
# that reads the console's status with interrupts off, beside a timer that counts T-states
# (so the wait can never be ended, and every look is watched), with standard input at its
# end. Against it the same loop that reads memory instead of the status port. Run side by
# side, so both see the same load; prints both rates and their ratio.
#
#   bench/wait_looks_bench.sh [build-dir] [instructions]    (defaults: build, 200000000)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
limit="${2:-200000000}"
cpmrun="$build/bin/navo-cpmrun"
[ -x "$cpmrun" ] || { echo "missing $cpmrun" >&2; exit 2; }
command -v z80asm >/dev/null || { echo "z80asm is needed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
guest() {  # name, the loop's read
  cat >"$1.z80" <<ASM
        org 0100h
        ld a,0E8h               ; timer 1: 1000 us
        out (0BEh),a
        ld a,03h
        out (0BFh),a
        ld a,05h                ; enabled, counting T-states, no interrupt
        out (0BCh),a
        di
wait:   $2
        and 02h
        jr z,wait
        jp 0
flag:   db 0
ASM
  z80asm -o "$1.com" "$1.z80"
}
guest looks 'in a,(21h)'
guest memory 'ld a,(flag)'
export QT_QPA_PLATFORM=offscreen HOME="$work"
rate() { grep -o 'mips=[0-9.]*' "$1" | cut -d= -f2; }
"$cpmrun" --max-instructions "$limit" looks.com </dev/null >/dev/null 2>looks.txt &
"$cpmrun" --max-instructions "$limit" memory.com </dev/null >/dev/null 2>memory.txt &
wait
echo "status looks: $(rate looks.txt) MIPS; memory reads: $(rate memory.txt) MIPS; ratio $(echo "scale=2; $(rate looks.txt) / $(rate memory.txt)" | bc)"

#!/usr/bin/env bash
# How much a terminal window costs a guest that writes to it: the same guest writes 1 MB
# of 80-column lines to device 3 served by the generic device, by a CRT window and by a
# TTY window (real windows on a virtual X display), and the run times are compared. The
# windows should take at most twice as long as the generic device.
#
#   bench/terminal_bench.sh [build-dir]        (needs xvfb-run and z80asm)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
cpmrun="$build/bin/navo-cpmrun"
[ -x "$cpmrun" ] || { echo "build navo-cpmrun first ($cpmrun)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
z80asm -o "$work/flood.com" "$root/bench/terminal_flood.asm"

seconds() {  # the run's seconds from navo-cpmrun's summary line
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$cpmrun" "$@" "$work/flood.com" 2>&1 >/dev/null |
    sed -n 's/.*seconds=\([0-9.]*\).*/\1/p'
}
generic=$(seconds --window)  # the same event dispatch in every yield, no window
crt=$(seconds --crt 3 --window)
tty=$(seconds --tty 3 --window)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "generic device: ${generic} s"
echo "CRT window:     ${crt} s  ($(ratio "$crt" "$generic") x)"
echo "TTY window:     ${tty} s  ($(ratio "$tty" "$generic") x)"
awk -v c="$crt" -v t="$tty" -v g="$generic" 'BEGIN { exit !(c <= 2 * g && t <= 2 * g) }' ||
  { echo "a window took more than twice as long as the generic device" >&2; exit 1; }

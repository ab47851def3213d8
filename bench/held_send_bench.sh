#!/usr/bin/env bash
# How fast the turns of a network send held by a peer that never reads count toward
# --max-instructions, beside the looks of an idle CP/M prompt (a booted system disk whose
# standard input stays open and sends nothing) and the turns of the D80IDE-compatible
# console's input wait (standard input open too). Each kind runs twice, for `seconds` and
# for twice that, all side by side so all see the same load, each ended by timeout; a rate is
# the difference of the two runs' instructions (their speed summaries) over the difference
# of their seconds, which leaves out what came before the wait: the boot, and the megabytes
# the host's buffers take before the send is held. Prints the rates and the held send's
# ratio to the idle prompt's.
#
#   bench/held_send_bench.sh [build-dir] [seconds]    (defaults: build, 10)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-10}"
cpmrun="$build/bin/navo-cpmrun"
disk="$build/disks/cpm22.dsk"
[ -x "$cpmrun" ] && [ -f "$disk" ] || { echo "missing $cpmrun or $disk" >&2; exit 2; }
for tool in z80asm socat; do command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 2; }; done

work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen HOME="$work"
z80asm -o flood.com "$root/tests/cpmrun/guests/net_flood.z80"
z80asm -o d80.com "$root/tests/cpmrun/guests/d80_keys.z80"

# A peer that accepts one connection and never reads from it: socat copies only from sleep's
# output (nothing) to the connection.
peer() {  # port
  socat -u EXEC:"sleep $((3 * seconds + 30))" TCP-LISTEN:$1,bind=127.0.0.1,reuseaddr &
  for _ in $(seq 50); do ss -ltn 2>/dev/null | grep -q "127.0.0.1:$1 " && return; sleep 0.1; done
}
# run <name> <seconds> <command...>: the command under timeout, standard input open and silent.
run() {
  local name=$1 t=$2; shift 2
  sleep $((t + 5)) | timeout "$t" "$@" >/dev/null 2>"$name.txt" &
  runs+=($!)
}
runs=()
base=$((20000 + RANDOM % 20000))
for n in 1 2; do
  t=$((n * seconds))
  peer $((base + n))
  cp "$disk" sys$n.dsk
  run held$n $t "$cpmrun" --upload /dev/null --net 5=client:127.0.0.1:$((base + n)) --setting NET5/SendType=6 flood.com
  run idle$n $t "$cpmrun" --drive A=sys$n.dsk --boot
  run d80$n $t "$cpmrun" --io-map 1 d80.com
done
wait "${runs[@]}" || true

field() { grep -o "$2=[0-9.]*" "$1" | tail -1 | cut -d= -f2; }
rate() {  # kind
  awk -v i1="$(field "${1}1.txt" instructions)" -v i2="$(field "${1}2.txt" instructions)" \
      -v s1="$(field "${1}1.txt" seconds)" -v s2="$(field "${1}2.txt" seconds)" \
      'BEGIN { printf "%d", (s2 > s1 ? (i2 - i1) / (s2 - s1) : 0) }'
}
held=$(rate held) idle=$(rate idle)
echo "idle prompt: $idle looks/s; D80IDE input wait: $(rate d80) turns/s"
echo "held send: $held turns/s; ratio to the idle prompt $(awk -v a="$held" -v b="$idle" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"

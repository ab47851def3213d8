#!/usr/bin/env bash
# How fast the turns of a network send held by a peer that never reads count toward
# --max-instructions, beside the looks of an idle CP/M prompt (a booted system disk whose
# standard input stays open and sends nothing) and the turns of the D80IDE-compatible
# console's input wait (standard input open too). The three run side by side for the same
# time, so all see the same load, and end by timeout; each rate is the instructions of the
# run's speed summary over its seconds. Prints the rates and the held send's ratio to the
# idle prompt's.
#
#   bench/held_send_bench.sh [build-dir] [seconds]    (defaults: build, 20)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-20}"
cpmrun="$build/bin/navo-cpmrun"
disk="$build/disks/cpm22.dsk"
[ -x "$cpmrun" ] && [ -f "$disk" ] || { echo "missing $cpmrun or $disk" >&2; exit 2; }
for tool in z80asm socat; do command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 2; }; done

work="$(mktemp -d)"
peer=
trap '[ -n "$peer" ] && kill $peer 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export QT_QPA_PLATFORM=offscreen HOME="$work"
z80asm -o flood.com "$root/tests/cpmrun/guests/net_flood.z80"
z80asm -o d80.com "$root/tests/cpmrun/guests/d80_keys.z80"
cp "$disk" sys.dsk

# The peer: reads into a pipe that sleep never reads, so once the pipe and the sockets'
# buffers are full it takes nothing more.
port=$((20000 + RANDOM % 20000))
socat -u TCP-LISTEN:$port,bind=127.0.0.1,reuseaddr,rcvbuf=4096 EXEC:"sleep $((seconds + 30))" &
peer=$!
for _ in $(seq 50); do ss -ltn 2>/dev/null | grep -q ":$port " && break; sleep 0.1; done

timeout "$seconds" "$cpmrun" --upload /dev/null --net 5=client:127.0.0.1:$port --setting NET5/SendType=6 \
  flood.com >/dev/null 2>held.txt </dev/null &
sleep $((seconds + 5)) | timeout "$seconds" "$cpmrun" --drive A=sys.dsk --boot >/dev/null 2>idle.txt &
sleep $((seconds + 5)) | timeout "$seconds" "$cpmrun" --io-map 1 d80.com >/dev/null 2>d80.txt &
wait %2 %3 %4 2>/dev/null || true
rate() { awk -F'[= ]' '/instructions=/ { for (i = 1; i < NF; ++i) { if ($i == "instructions") n = $(i + 1); if ($i == "seconds") s = $(i + 1) } }
                      END { if (s > 0) printf "%d", n / s; else print 0 }' "$1"; }
held=$(rate held.txt) idle=$(rate idle.txt)
echo "idle prompt: $idle looks/s; D80IDE input wait: $(rate d80.txt) turns/s"
echo "held send: $held turns/s; ratio to the idle prompt $(awk -v a="$held" -v b="$idle" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"

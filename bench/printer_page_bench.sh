#!/usr/bin/env bash
# What a printer's page costs navo-cpmrun: a guest prints "LINE nnnnn" lines to
# --printer 3=FILE, once for a short and once for a long run; the growth of the peak
# resident memory over the growth of the page gives the bytes of memory a byte of page
# holds (at most 8). Then a run left printing for some seconds is ended by SIGTERM: the
# time until it exits, its page written, shows what freeing a long page costs (well under
# a second).
#
#   bench/printer_page_bench.sh [build-dir] [short] [long] [seconds]
#   (defaults: build, 200000000 and 2000000000 instructions, 10 s; needs z80asm and GNU time)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
short="${2:-200000000}"
long="${3:-2000000000}"
seconds="${4:-10}"
cpmrun="$build/bin/navo-cpmrun"
[ -x "$cpmrun" ] || { echo "missing $cpmrun" >&2; exit 2; }
command -v z80asm >/dev/null || { echo "z80asm is needed" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is needed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
z80asm -o "$work/lines.com" "$root/bench/printer_lines.asm"
export QT_QPA_PLATFORM=offscreen HOME="$work"

# The page's bytes and the run's peak resident memory in KB after `instructions` (the
# run ends with the exit code of its instruction limit).
run() {
  /usr/bin/time -f "%M" -o "$work/rss" "$cpmrun" --max-instructions "$1" --printer "3=$work/page.txt" \
    "$work/lines.com" </dev/null >/dev/null 2>&1 || true
  echo "$(stat -c %s "$work/page.txt") $(tail -1 "$work/rss")"
}
read -r page1 rss1 < <(run "$short")
read -r page2 rss2 < <(run "$long")
per=$(awk -v r1="$rss1" -v r2="$rss2" -v p1="$page1" -v p2="$page2" 'BEGIN { printf "%.1f", (r2 - r1) * 1024 / (p2 - p1) }')
echo "--max-instructions $short: page $page1 bytes, peak resident $rss1 KB"
echo "--max-instructions $long: page $page2 bytes, peak resident $rss2 KB"
echo "each byte more of page: $per bytes more resident memory"

"$cpmrun" --printer "3=$work/ended.txt" "$work/lines.com" </dev/null >/dev/null 2>&1 &
pid=$!
sleep "$seconds"
start=$(date +%s%N)
kill -TERM "$pid"
wait "$pid" || true
ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "SIGTERM after ${seconds} s: exited in $ms ms with a page of $(stat -c %s "$work/ended.txt" 2>/dev/null || echo 0) bytes"

fail=0
awk -v p="$per" 'BEGIN { exit !(p <= 8) }' || { echo "more than 8 bytes of memory a byte of page" >&2; fail=1; }
[ "$ms" -lt 1000 ] || { echo "the end took a second or more" >&2; fail=1; }
exit "$fail"

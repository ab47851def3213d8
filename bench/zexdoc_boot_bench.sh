#!/usr/bin/env bash
# Compares the speed of the Z80 exerciser run as a plain .COM under navo-cpmrun's call stub
# with the same program started from a booted CP/M 2.2 disk (a copy of the system disk that
# ships, build/disks/cpm22.dsk, with the exerciser added), run side by side, and prints both
# rates and their ratio.
#
#   bench/zexdoc_boot_bench.sh [build-dir]        (default: build)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
source "$root/bench/find_testdata.sh"
cpmrun="$build/bin/navo-cpmrun"
disk="$build/disks/cpm22.dsk"
for f in "$cpmrun" "$disk" "$testdata/zexdoc.com"; do
  [ -e "$f" ] || { echo "missing $f (build first: cmake --build build --target navo navo-cpmrun)" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/disks/diskdefs" "$disk" "$work/"
cd "$work"
cp "$testdata/zexdoc.com" ZEXDOC.COM
cpmcp -f navo144 cpm22.dsk ZEXDOC.COM 0:

rate() { sed -n 's/.*mips=\([0-9.]*\).*/\1/p' "$1" | tail -1; }
# Side by side, so that both see the same load on a shared machine.
"$cpmrun" ZEXDOC.COM </dev/null >plain.out 2>plain.err &
plain_pid=$!
printf 'ZEXDOC\r' | "$cpmrun" --drive A=cpm22.dsk --boot >boot.out 2>boot.err
wait "$plain_pid"
grep -q 'Tests complete' plain.out || { echo "plain run did not complete" >&2; exit 1; }
grep -q 'Tests complete' boot.out || { echo "booted run did not complete" >&2; cat boot.err >&2; exit 1; }
plain="$(rate plain.err)" booted="$(rate boot.err)"
echo "plain .COM:     $(grep -o 'instructions=.*' plain.err)"
echo "booted CP/M:    $(grep -o 'instructions=.*' boot.err)"
python3 -c "print(f'booted / plain speed: {$booted / $plain:.3f}')"

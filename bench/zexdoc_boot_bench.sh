#!/usr/bin/env bash
# Compares the speed of the Z80 exerciser run as a plain .COM under navo-cpmrun's call stub
# with the same program started from a booted CP/M 2.2 disk (the test disk's loader and
# BIOS for the native map), run side by side, and prints both rates and their ratio.
#
#   bench/zexdoc_boot_bench.sh [build-dir]        (default: build)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
source "$root/bench/find_testdata.sh"
cpmrun="$build/bin/navo-cpmrun"
cpm="$build/tests/disks/cpm"
for f in "$cpmrun" "$cpm/loader.bin" "$cpm/bios.bin" "$testdata/zexdoc.com" "$testdata/cpm22/ccpbdos.bin"; do
  [ -e "$f" ] || { echo "missing $f (build first: ./test.sh -R disks)" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/tests/disks/cpm/diskdefs" "$work/"
cd "$work"
# Track 0: the loader in sector 6, CCP and BDOS from sector 7, the BIOS from sector 51.
python3 - "$cpm/loader.bin" "$testdata/cpm22/ccpbdos.bin" "$cpm/bios.bin" <<'PY'
import sys
track = bytearray(b'\xe5' * 72 * 128)
for path, sector in zip(sys.argv[1:], (6, 7, 51)):
    data = open(path, 'rb').read()
    track[(sector - 1) * 128:(sector - 1) * 128 + len(data)] = data
open('boot.bin', 'wb').write(track)
PY
mkfs.cpm -f navo144 -b boot.bin sys.dsk
python3 -c "import os; f=open('sys.dsk','ab'); f.write(b'\xe5'*(1474560-os.path.getsize('sys.dsk')))"
cp "$testdata/zexdoc.com" ZEXDOC.COM
cpmcp -f navo144 sys.dsk ZEXDOC.COM 0:

rate() { sed -n 's/.*mips=\([0-9.]*\).*/\1/p' "$1" | tail -1; }
# Side by side, so that both see the same load on a shared machine.
"$cpmrun" ZEXDOC.COM </dev/null >plain.out 2>plain.err &
plain_pid=$!
printf 'ZEXDOC\r' | "$cpmrun" --drive A=sys.dsk --boot >boot.out 2>boot.err
wait "$plain_pid"
grep -q 'Tests complete' plain.out || { echo "plain run did not complete" >&2; exit 1; }
grep -q 'Tests complete' boot.out || { echo "booted run did not complete" >&2; cat boot.err >&2; exit 1; }
plain="$(rate plain.err)" booted="$(rate boot.err)"
echo "plain .COM:     $(grep -o 'instructions=.*' plain.err)"
echo "booted CP/M:    $(grep -o 'instructions=.*' boot.err)"
python3 -c "print(f'booted / plain speed: {$booted / $plain:.3f}')"

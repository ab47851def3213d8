#!/bin/sh
# navo-cpmrun with host files far larger than the memory it may use (ulimit -v): a 64 GiB
# raw image mounts at once, since only its header is read, and a 1 GiB program file is
# refused as too large (exit code 65) once its reading passes the largest program.
#   cpmrun_large_files_test.sh NAVO-CPMRUN
set -u
cpmrun=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $1"; cat "$dir/out"; exit 1; }

printf '\303\000\000' > "$dir/end.com"  # JP 0000h: the program ends
truncate -s 64G "$dir/big.img" || exit 1
truncate -s 1G "$dir/big.com" || exit 1

(ulimit -v 500000; QT_QPA_PLATFORM=offscreen timeout 120 "$cpmrun" --drive A="$dir/big.img" "$dir/end.com") >"$dir/out" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "a 64 GiB raw image on A: gave exit code $rc"

(ulimit -v 500000; QT_QPA_PLATFORM=offscreen timeout 120 "$cpmrun" "$dir/big.com") >"$dir/out" 2>&1
rc=$?
[ "$rc" -eq 65 ] || fail "a 1 GiB program file gave exit code $rc"
grep -q '^navo-cpmrun: program too large: more than 64768 bytes$' "$dir/out" || fail "no program-too-large message"
echo "PASS"

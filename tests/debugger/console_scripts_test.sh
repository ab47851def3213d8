#!/usr/bin/env bash
# Debug console scripts through navo-cpmrun: each guest (assembled with z80asm) is loaded,
# the script typed into the console, and what the console writes on standard output is
# compared byte for byte with the expected screen; the status lines of the runs too. The
# data definition file the data script saves is compared through od.
#   console_scripts_test.sh NAVO-CPMRUN Z80ASM SCRIPT-FOLDER OUTPUT-FOLDER
set -euo pipefail
cpmrun="$1"; z80asm="$2"; scripts="$3"; out="$4"
mkdir -p "$out"
cd "$out"
failed=0

# name, then the runner's options before the program
run() {
  local name="$1"; shift
  timeout 120 "$z80asm" -o "$name.com" "$scripts/$name.asm"
  local rc=0
  timeout 120 "$cpmrun" --console-script "$scripts/$name.script" "$@" "$name.com" > "$name.out" 2> "$name.err" || rc=$?
  if [ "$rc" = 124 ]; then
    echo "FAIL: $name: navo-cpmrun still ran after 120 s" >&2; failed=1; return
  elif [ "$rc" != 0 ]; then
    echo "FAIL: $name: navo-cpmrun ended with $rc: $(cat "$name.err")" >&2; failed=1; return
  fi
  if ! cmp -s "$name.out" "$scripts/$name.out"; then
    echo "FAIL: $name: the screen differs from $scripts/$name.out:" >&2
    diff <(tr -d '\r' < "$scripts/$name.out") <(tr -d '\r' < "$name.out") >&2 || true
    failed=1
  fi
  sed -n 's/^navo-cpmrun: \(status:\)/\1/p' "$name.err" > "$name.status"
  if ! cmp -s "$name.status" "$scripts/$name.status"; then
    echo "FAIL: $name: status lines differ:" >&2; diff "$scripts/$name.status" "$name.status" >&2 || true; failed=1
  fi
}

rm -f saved.dad
run registers --break 126
run memory
run search
run symbols
run data --dialog-answer saved.dad --dialog-answer saved.dad
run machine --break 100
if [ ! -f saved.dad ] || [ "$(od -An -tx1 saved.dad)" != "$(cat "$scripts/data.dad.od")" ]; then
  echo "FAIL: the saved data definition file differs from data.dad.od" >&2; failed=1
fi
[ "$failed" = 0 ] && echo "console scripts: all screens match"
exit "$failed"

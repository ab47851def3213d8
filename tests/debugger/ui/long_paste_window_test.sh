#!/usr/bin/env bash
# 5 MB pasted with Ctrl+V into navo's Debug Console and into Tolva's output block under
# openbox on a virtual X display, in 80-column lines and in one line: each program answers
# the window manager's pings within a second of its own processor time throughout (a loaded
# machine may keep it waiting for a processor, which is no fault of its own), and holds the
# text whole. The console runs every pasted line in order (each writes a byte, the last
# dumps them: the bytes the last 256 lines wrote), and the line pasted without its end
# waits whole on its command line; Tolva's block holds every character. The texts are read
# back through the X primary selection (the console's Ctrl+Shift+Home from its end, Tolva's
# Ctrl+A). Run under xvfb-run:
#   long_paste_window_test.sh NAVO TOLVA X-SELECTION-TEXT X-WM-PING OUTPUT-FOLDER
set -euo pipefail
navo="$1"; tolva="$2"; selection="$3"; ping="$4"; out="$5"
rm -rf "$out"
mkdir -p "$out/home/.config/Navo"
# shellcheck source=../../core/testkit/openbox_frames.sh
. "$(dirname "$0")/../../core/testkit/openbox_frames.sh"
# shellcheck source=../../core/testkit/window_keys.sh
. "$(dirname "$0")/../../core/testkit/window_keys.sh"

export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"
cd "$out"
start_openbox
pid=""
holder=""
pinger=""
trap 'kill $pid "$openbox_pid" $holder $pinger 2>/dev/null || true' EXIT

# 62500 lines of 80 characters: line k fills the byte at k mod 256 with k / 256 mod 256;
# the last line dumps those 256 bytes.
awk 'BEGIN { for (k = 0; k < 62499; k++) printf "%-79s\n", sprintf("bf %x %x %x", k % 256, k % 256, int(k / 256) % 256)
             printf "%-79s\n", "d 0 ff" }' > lines.txt
head -c 5000000 < /dev/zero | tr '\0' B > line.txt
[ "$(wc -c < lines.txt)" -eq 5000000 ] || fail "lines.txt holds $(wc -c < lines.txt) bytes"

# Puts FILE on the clipboard, held by another program.
hold() {
  [ -z "$holder" ] || { kill "$holder"; wait "$holder" 2> /dev/null || true; }
  "$selection" --hold-file "$1" &
  holder=$!
  clipboard_is() { [ "$("$selection" --clipboard 2> /dev/null | wc -c)" -eq "$(wc -c < "$1")" ]; }
  poll clipboard_is "$1" || fail "$1 is not on the clipboard"
}
# Pings window $1 of process $2 until stop_pinging.
start_pinging() {
  rm -f pinged
  "$ping" "$1" 1000 pinged "$2" > ping.out &
  pinger=$!
}
stop_pinging() {
  touch pinged
  wait "$pinger" || fail "$1: the program stopped answering: $(cat ping.out)"
  pinger=""
  echo "$1: $(cat ping.out)"
}
# Whether the text the program shows, as $1 (a function) reads it into shown.txt, is as
# $2 (a function) wants it; the slow read of megabytes is made at most once a second.
shows() {
  "$1" > shown.txt 2> /dev/null || true
  "$2" && return 0
  sleep 1
  return 1
}

# ---- navo's Debug Console ------------------------------------------------------------
"$navo" > navo.out 2> navo.err &
pid=$!
main=$(wait_window "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
open_debug_console "$main" 900 600
# The dump of the last pasted line: 256 bytes, each written by the last of the 62499 lines
# that wrote it, line 62464 + a for the bytes a below 23h (F4h), line 62208 + a for the
# others (F3h).
dump_row() {
  local row=$1 a v line=""
  for a in $(seq $((row * 16)) $((row * 16 + 15))); do
    if ((a < 35)); then v=F4; else v=F3; fi
    line+=" $v"
  done
  printf '%04X%s\n' $((row * 16)) "$line"
}
for row in $(seq 0 15); do dump_row "$row"; done > dump.expected
dumped() {
  grep -a -E '^00[0-9A-F]0 ' shown.txt | tail -16 | cut -c1-52 > dump.shown
  tail -c 3 shown.txt | grep -q '»$' && cmp -s dump.shown dump.expected
}
hold lines.txt
start_pinging "$console" "$pid"
keys_to "$console" ctrl+v
wait_limit=1800 poll shows console_text dumped || fail "5 MB of lines: the console shows $(tail -c 600 shown.txt)"
stop_pinging "navo's Debug Console, 5 MB of 80-column lines"

one_line_waits() {
  # The last line: the prompt, then the whole line.
  [ "$(tail -n 1 shown.txt | wc -c)" -eq $((5000000 + 2)) ] && tail -n 1 shown.txt | tail -c 5000000 | cmp -s - line.txt
}
hold line.txt
start_pinging "$console" "$pid"
keys_to "$console" ctrl+v
wait_limit=1800 poll shows console_text one_line_waits ||
  fail "5 MB in one line: the console's last line holds $(tail -n 1 shown.txt | wc -c) bytes"
stop_pinging "navo's Debug Console, 5 MB in one line"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
((status == 0)) || fail "navo ended with $status ($(tail -3 navo.err))"

# ---- Tolva's output block ------------------------------------------------------------
"$tolva" > tolva.out 2> tolva.err &
pid=$!
form=$(wait_window "CPM Disk Parameter Block") || fail "Tolva's window did not appear ($(cat tolva.err))"
focus_on "$form"
xdotool mousemove --window "$form" 240 450 click 1  # into the output block
block_text() {
  keys_to "$form" ctrl+a
  "$selection" --take
}
block_holds() { cmp -s shown.txt "$1"; }
block_holds_lines() { block_holds lines.txt; }
block_holds_line() { block_holds line.txt; }
for text in lines line; do
  keys_to "$form" ctrl+a Delete
  hold "$text.txt"
  start_pinging "$form" "$pid"
  keys_to "$form" ctrl+v
  wait_limit=600 poll shows block_text "block_holds_$text" || fail "$text.txt: the block holds $(wc -c < shown.txt) bytes"
  stop_pinging "Tolva's output block, 5 MB of $text.txt"
done
kill -TERM "$pid"
wait "$pid" 2> /dev/null || true
pid=""

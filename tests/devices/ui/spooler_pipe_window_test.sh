#!/usr/bin/env bash
# navo under openbox on a virtual X display: a spooler whose file is a named pipe whose
# reader has gone. Device 4 is a spooler to the pipe spool.fifo; a guest, loaded through
# File > Load Memory... and started with GoTo, writes to it without end. The reader takes
# the first bytes and goes: the next write fails, the "Output to PRN Error" box shows, and
# navo runs on. SIGTERM then ends navo as File > Exit does, the box dismissed (its text on
# standard error) and the settings written. Run under xvfb-run:
#   spooler_pipe_window_test.sh NAVO X-SELECTION-TEXT GUEST.bin OUTPUT-FOLDER
set -euo pipefail
navo="$1"; selection="$2"; guest="$3"; out="$4"
rm -rf "$out"
mkdir -p "$out/home/.config/Navo"
# shellcheck source=../../core/testkit/openbox_frames.sh
. "$(dirname "$0")/../../core/testkit/openbox_frames.sh"
# shellcheck source=../../core/testkit/window_keys.sh
. "$(dirname "$0")/../../core/testkit/window_keys.sh"
# The GoTo button, in the main window's coordinates.
goto_button=(48 66)

export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"
cd "$out"
start_openbox
mkfifo spool.fifo
cat > "$HOME/.config/Navo/Navo.ini" << EOT
[Devices]
ConsoleType4=5
[SPL4]
UseFile=True
UseBitBucket=False
FileName=$out/spool.fifo
EOT
touch -d 2000-01-01 "$HOME/.config/Navo/Navo.ini"  # older than anything navo writes
cat spool.fifo > got.bin &
reader=$!
"$navo" > navo.out 2> navo.err &
pid=$!
trap 'kill "$pid" "$reader" "$openbox_pid" 2>/dev/null || true' EXIT

running() {
  kill -0 "$pid" 2> /dev/null && return 0
  local status=0
  wait "$pid" || status=$?
  fail "navo ended with $status after $1 ($(tail -3 navo.err))"
}

main=$(wait_window "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
spooler=$(wait_window "DEV4 - Spooler") || fail "no spooler window for device 4"
# The spooler's Open File button, the wide one at the bottom of its window.
eval "$(xdotool getwindowgeometry --shell "$spooler")"
focus_on "$spooler"
xdotool mousemove --window "$spooler" $((WIDTH / 2)) $((HEIGHT - 30)) click 1

# File > Load Memory... (its first item): the file dialog, then the load address as stored.
menu_keys "$main" alt+f Return
dialog=$(wait_window "^Open Load Memory File") || fail "File > Load Memory... opened no file dialog"
enter_text "$dialog" "$guest"
load=$(wait_window "^Load File into Memory$") || fail "no load address dialog after the file dialog"
keys_to "$load" Return
poll eval '! viewable "$load"' || fail "the load address dialog did not close"
focus_on "$main"
xdotool mousemove --window "$main" "${goto_button[@]}" click 1

took() { [ "$(stat -c %s got.bin)" -ge 256 ]; }
poll took || fail "the reader got $(stat -c %s got.bin) bytes of the guest"
kill "$reader"
wait "$reader" 2> /dev/null || true
wait_window "^Output to PRN Error$" > /dev/null || { running "the reader went"; fail "no \"Output to PRN Error\" box"; }
running "the box showed"
echo "the reader got $(stat -c %s got.bin) bytes; the box shows, navo runs on"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "SIGTERM ended navo with $status ($(tail -3 navo.err))"
grep -q "Output to PRN Error" navo.err || fail "the box's text is not on standard error: $(cat navo.err)"
[ "$HOME/.config/Navo/Navo.ini" -nt spool.fifo ] || fail "the settings were not written"  # made after the mark
echo "SIGTERM: exit 0, the box's text on standard error, the settings written"

#!/usr/bin/env bash
# A key typed into navo's TTY window reaches a guest's interrupt handler, under openbox on
# a virtual X display, driven as a user drives navo (keys and clicks): device 0 is a TTY
# whose I/O properties in the settings (RxFullEIMask 1, RxFullEIValue 1) let the guest's
# control byte 01h turn its receive interrupt on; the guest, loaded through File > Load
# Memory... and started with GoTo, waits in HALT in interrupt mode 1, and only its handler
# at 38h reads the keys, writing each back in brackets. The page is read back through the
# X primary selection (a mouse drag over it selects it). Run under xvfb-run:
#   tty_interrupt_window_test.sh NAVO X-SELECTION-TEXT GUEST.bin OUTPUT-FOLDER
set -euo pipefail
navo="$1"; selection="$2"; guest="$3"; out="$4"
rm -rf "$out"
mkdir -p "$out/home/.config/Navo"
# shellcheck source=../core/testkit/openbox_frames.sh
. "$(dirname "$0")/../core/testkit/openbox_frames.sh"
# shellcheck source=../core/testkit/window_keys.sh
. "$(dirname "$0")/../core/testkit/window_keys.sh"
# shellcheck source=../core/testkit/tty_page.sh
. "$(dirname "$0")/../core/testkit/tty_page.sh"
# The GoTo button, in the main window's coordinates.
goto_button=(48 66)

export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"
cd "$out"
start_openbox
cat > "$HOME/.config/Navo/Navo.ini" << EOT
[Devices]
ConsoleType0=1
[Console0]
RxFullEIMask=1
RxFullEIValue=1
EOT
"$navo" > navo.out 2> navo.err &
pid=$!
trap 'kill "$pid" "$openbox_pid" 2>/dev/null || true' EXIT

main=$(wait_window "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
tty=$(wait_window "DEV0 - TTY") || fail "no TTY window for device 0"

# File > Load Memory... (its first item): the file dialog, then the load address as stored.
menu_keys "$main" alt+f Return
dialog=$(wait_window "^Open Load Memory File") || fail "File > Load Memory... opened no file dialog"
enter_text "$dialog" "$guest"
load=$(wait_window "^Load File into Memory$") || fail "no load address dialog after the file dialog"
keys_to "$load" Return
poll eval '! viewable "$load"' || fail "the load address dialog did not close"
focus_on "$main"
xdotool mousemove --window "$main" "${goto_button[@]}" click 1

typed="ready: "
wait_end "$typed"
for key in h i; do
  keys_to "$tty" "$key"
  typed="$typed[$key]"
  wait_end "$typed"
done
echo "page: $(tr '\n' '|' < "$out/page.txt")"

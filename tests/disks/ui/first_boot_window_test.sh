#!/usr/bin/env bash
# First boot as the README tells it, under openbox on a virtual X display, driven as a user
# drives it (keys and clicks): navo with a fresh profile (HOME in the output folder) makes
# the user's copy of the system disk in its data folder from the image beside it; Disks > A:
# and that copy (~/.local/share/Navo/cpm22.dsk) typed into the file dialog, Boot, DIR typed
# into the console window. navo runs from a program folder of the test's own, laid out as
# the build lays it out, with the tests' copy of the shipped image, so that files put on
# build/disks/cpm22.dsk never reach the test. The console's text is read back through the X
# primary selection (a mouse drag over the page selects it). Then Tools > Trace Table,
# Tools > Hex Display and Devices > Generic Devices ... (the I/O Devices window). Every
# window and dialog opens with its whole frame, as openbox drew it, on the screen; once all
# five are open they all still lie so. A screenshot of the end stays in the output folder.
# The shipped image is left as it was. Run under xvfb-run:
#   first_boot_window_test.sh NAVO X-SELECTION-TEXT SYSTEM-DISK OUTPUT-FOLDER
set -euo pipefail
navo="$1"; selection="$2"; disk="$3"; out="$4"
rm -rf "$out"
mkdir -p "$out/home"
# shellcheck source=../../core/testkit/openbox_frames.sh
. "$(dirname "$0")/../../core/testkit/openbox_frames.sh"
# shellcheck source=../../core/testkit/window_keys.sh
. "$(dirname "$0")/../../core/testkit/window_keys.sh"
# shellcheck source=../../core/testkit/tty_page.sh
. "$(dirname "$0")/../../core/testkit/tty_page.sh"
# The Boot button, in the main window's coordinates as a fresh profile lays it out.
boot_button=(481 66)

before=$(sha256sum < "$disk")
mkdir -p "$out/program/bin" "$out/program/disks"
ln -f "$navo" "$out/program/bin/navo" 2>/dev/null || cp "$navo" "$out/program/bin/navo"
cp "$disk" "$out/program/disks/cpm22.dsk"
export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"
cd "$out"
start_openbox
"$out/program/bin/navo" > navo.out 2> navo.err &
pid=$!
trap 'kill "$pid" "$openbox_pid" 2>/dev/null || true' EXIT

main=$(wait_window "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
check_on_screen "$main" "the main window"
cmp -s "$disk" "$HOME/.local/share/Navo/cpm22.dsk" || fail "navo made no copy of the system disk ($(cat navo.err))"

# The main window's menus open by their letters, an item is reached by the arrow keys (a
# menu opened from the keyboard starts on its first item).

# Disks > A:, the third item of the Disks menu; the file dialog starts in its name box.
menu_keys "$main" alt+d Down Down Return
dialog=$(wait_window "^Open Custom Disk Image File") || fail "Disks > A: opened no file dialog"
check_on_screen "$dialog" "the file dialog"
enter_text "$dialog" "~/.local/share/Navo/cpm22.dsk"
dialog_gone() { ! xdotool search --onlyvisible --name "^Open Custom Disk Image File" > /dev/null; }
poll dialog_gone || fail "the file dialog did not close"

focus_on "$main"
xdotool mousemove --window "$main" "${boot_button[@]}" click 1
tty=$(wait_window "DEV0 - TTY") || fail "Boot opened no console window ($(cat navo.err))"
check_on_screen "$tty" "the console"

wait_end $'Navo 64K CP/M 2.2 - native disk interface, drives A: to D:\n\nA>'
# The console holds one typed key until the guest reads it: a key at a time, each once
# it has echoed.
typed="A>"
for key in D I R; do
  keys_to "$tty" "$key"
  typed="$typed$key"
  wait_end "$typed"
done
keys_to "$tty" Return
wait_end $'STAT     COM\nA>'
grep -qxF "Navo 64K CP/M 2.2 - native disk interface, drives A: to D:" "$out/page.txt" || fail "no sign-on"
for line in "A: README   TXT : HELLO    COM : DROP     COM : DLOAD    COM" "A: PIP      COM : STAT     COM"; do
  grep -qxF "$line" "$out/page.txt" || fail "DIR did not list the disk: $(cat "$out/page.txt")"
done

# Tools > Trace Table (the third item), Tools > Hex Display (the first), Devices > Generic
# Devices ... (the second).
menu_keys "$main" alt+t Down Down Return
trace=$(wait_window "^Trace Table$") || fail "Tools opened no Trace Table"
check_on_screen "$trace" "Trace Table"
menu_keys "$main" alt+t Return
display=$(wait_window "^Display$") || fail "Tools opened no Hex Display"
check_on_screen "$display" "Hex Display"
menu_keys "$main" alt+e Down Return
devices=$(wait_window "^I/O Devices$") || fail "Devices > Generic Devices ... opened no I/O Devices window"
check_on_screen "$devices" "the I/O Devices window"
import -window root "$out/first_boot.png"

names=(main console Trace Display "I/O Devices")
ids=("$main" "$tty" "$trace" "$display" "$devices")
places=()
for i in 0 1 2 3 4; do
  check_on_screen "${ids[$i]}" "${names[$i]}, once all five are open"
  places+=("${names[$i]} $(frame_of "${ids[$i]}")")
done
keys_to "$devices" Escape
[ -s "$out/home/.config/Navo/Navo.ini" ] || fail "the fresh profile's settings were not where HOME puts them"
[ "$(sha256sum < "$out/program/disks/cpm22.dsk")" = "$before" ] || fail "the shipped image changed"
echo "first boot: $(tr '\n' '|' < "$out/page.txt")"
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
echo "frames (x y width height) on ${screen_w}x${screen_h}: $(IFS=,; echo "${places[*]}")"

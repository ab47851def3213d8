#!/usr/bin/env bash
# First boot as the README tells it, on a virtual X display: navo with a fresh profile
# (HOME in the output folder) makes the user's copy of the system disk in its data folder
# from the image beside it, Disks > A: and that copy (~/.local/share/Navo/cpm22.dsk) typed
# into the file dialog, Boot, DIR typed into the console window. navo runs from a program
# folder of the test's own, laid out as the build lays it out, with the tests' copy of the
# shipped image, so that files put on build/disks/cpm22.dsk never reach the test. The console's text is read back through
# the X primary selection (a mouse drag over the page selects it). Then Tools > Trace
# Table, Tools > Hex Display and Devices > Generic Devices ... (the I/O Devices window). As
# the X server has them (no window manager runs: a window's frame is its own area), each
# window lies wholly on the screen. The console and Trace Table, which the screen has room
# for (Trace Table shrunk where needed), cover none of the windows opened before them; with
# "apart" the screen has room for Hex Display as well, and none of the first four covers
# another; with "crowded" Hex Display and the I/O Devices window, which find no free room,
# hide no earlier window wholly, its title rows too (the first rows of a window where no
# window manager draws a title bar). A screenshot of the end stays in the output folder. The shipped image is left as
# it was. Run under xvfb-run:
#   first_boot_window_test.sh NAVO X-SELECTION-TEXT SYSTEM-DISK OUTPUT-FOLDER [apart|crowded]
set -euo pipefail
navo="$1"; selection="$2"; disk="$3"; out="$4"; apart="${5:-}"
rm -rf "$out"
mkdir -p "$out/home"
fail() {
  echo "FAIL: $*" >&2
  import -window root "$out/failed.png" 2>/dev/null || true
  exit 1
}
# The main window, the Disks menu's A: item, the Boot button, the Tools menu and its Trace
# Table and Hex Display items, the Devices menu, in the main window's coordinates as a
# fresh profile lays it out.
disks_menu=(97 8); drive_a=(112 75); boot_button=(481 66)
tools_menu=(204 8); trace_item=(230 73); display_item=(230 29); devices_menu=(150 8)

before=$(sha256sum < "$disk")
mkdir -p "$out/program/bin" "$out/program/disks"
ln -f "$navo" "$out/program/bin/navo" 2>/dev/null || cp "$navo" "$out/program/bin/navo"
cp "$disk" "$out/program/disks/cpm22.dsk"
export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"
cd "$out"
"$out/program/bin/navo" > navo.out 2> navo.err &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

main=$(timeout 20 xdotool search --sync --onlyvisible --name "^Emulator - Ready" | head -1) ||
  fail "the main window did not appear"
cmp -s "$disk" "$HOME/.local/share/Navo/cpm22.dsk" || fail "navo made no copy of the system disk ($(cat navo.err))"

# A click that comes while the window is still settling may be lost: up to three tries.
dialog=""
for _ in 1 2 3; do
  sleep 0.5
  xdotool mousemove --window "$main" "${disks_menu[@]}" click 1
  sleep 0.5
  xdotool mousemove --window "$main" "${drive_a[@]}" click 1
  dialog=$(timeout 5 xdotool search --sync --onlyvisible --name "^Open Custom Disk Image File" | head -1) && break
  xdotool key Escape
done
[ -n "$dialog" ] || fail "Disks > A: opened no file dialog"
# Without a window manager the keyboard goes to the window under the pointer; the dialog
# starts with its file name box focused.
xdotool mousemove --window "$dialog" 300 200
xdotool type --delay 5 "~/.local/share/Navo/cpm22.dsk"
xdotool key Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name "^Open Custom Disk Image File" > /dev/null || break
  sleep 0.1
done

tty=""
for _ in 1 2 3; do
  xdotool mousemove --window "$main" "${boot_button[@]}" click 1
  tty=$(timeout 5 xdotool search --sync --onlyvisible --name "DEV0 - TTY" | head -1) && break
done
[ -n "$tty" ] || fail "Boot opened no console window ($(cat navo.err))"

# The console page's text: a drag from its top-left to its bottom-right corner selects it.
page() {
  xdotool mousemove --window "$tty" 3 24 mousedown 1 sleep 0.1 mousemove --window "$tty" 630 390 sleep 0.1 mouseup 1
  sleep 0.2
  "$selection" 2> /dev/null | tr -d '\r' > "$out/page.txt" || true
}
# Waits until the page ends with the given text.
wait_end() {
  for _ in $(seq 40); do
    page
    [ "$(tail -c "${#1}" "$out/page.txt")" = "$1" ] && return 0
    sleep 0.2
  done
  fail "the page does not end with '$1': $(cat "$out/page.txt")"
}

wait_end $'Navo 64K CP/M 2.2 - native disk interface, drives A: to D:\n\nA>'
# The console holds one typed key until the guest reads it: a key at a time, each once
# it has echoed.
typed="A>"
for key in D I R; do
  xdotool key "$key"
  typed="$typed$key"
  wait_end "$typed"
done
xdotool key Return
wait_end $'STAT     COM\nA>'
# Opens a Tools item and waits for its window.
open_tool() {
  local item=("$2" "$3") found=""
  for _ in 1 2 3; do
    xdotool mousemove --window "$main" "${tools_menu[@]}" click 1
    sleep 0.5
    xdotool mousemove --window "$main" "${item[@]}" click 1
    found=$(timeout 5 xdotool search --sync --onlyvisible --name "$1" | head -1) && break
    xdotool key Escape
  done
  [ -n "$found" ] || fail "Tools opened no window named $1"
  echo "$found"
}
trace=$(open_tool "^Trace Table$" "${trace_item[@]}")
display=$(open_tool "^Display$" "${display_item[@]}")
# Devices > Generic Devices ...: the second item of the menu (the first opens Configure).
devices=""
for _ in 1 2 3; do
  xdotool mousemove --window "$main" "${devices_menu[@]}" click 1
  sleep 0.5
  xdotool key Down Down Return
  devices=$(timeout 5 xdotool search --sync --onlyvisible --name "^I/O Devices$" | head -1) && break
  xdotool key Escape
done
[ -n "$devices" ] || fail "Devices > Generic Devices ... opened no I/O Devices window"
sleep 0.5
import -window root "$out/first_boot.png"

grep -qxF "Navo 64K CP/M 2.2 - native disk interface, drives A: to D:" "$out/page.txt" || fail "no sign-on"
for line in "A: README   TXT : HELLO    COM : DROP     COM : DLOAD    COM" "A: PIP      COM : STAT     COM"; do
  grep -qxF "$line" "$out/page.txt" || fail "DIR did not list the disk: $(cat "$out/page.txt")"
done

# Where the X server has the windows: x y width height.
where() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X $Y $WIDTH $HEIGHT"
}
overlap() {  # x y w h x2 y2 w2 h2: the two rectangles share a pixel
  (( $1 < $5 + $7 && $5 < $1 + $3 && $2 < $6 + $8 && $6 < $2 + $4 ))
}
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
names=(main console Trace Display "I/O Devices")
places=("$(where "$main")" "$(where "$tty")" "$(where "$trace")" "$(where "$display")" "$(where "$devices")")
apart_ones=3; [ "$apart" = apart ] && apart_ones=4
title_rows=24  # the first rows of a window that a window opened over it leaves in view
for i in 0 1 2 3 4; do
  read -r x y w h <<< "${places[$i]}"
  (( x >= 0 && y >= 0 && x + w <= screen_w && y + h <= screen_h )) ||
    fail "${names[$i]} at ${places[$i]} is not wholly on the ${screen_w}x${screen_h} screen"
  for (( j = 0; j < i && i < apart_ones; j++ )); do
    read -r x2 y2 w2 h2 <<< "${places[$j]}"
    overlap "$x" "$y" "$w" "$h" "$x2" "$y2" "$w2" "$h2" &&
      fail "${names[$i]} at ${places[$i]} covers ${names[$j]} at ${places[$j]}"
  done
  for (( j = 0; j < i && i >= apart_ones; j++ )); do
    read -r x2 y2 w2 h2 <<< "${places[$j]}"
    (( x <= x2 && y <= y2 && x2 + w2 <= x + w && y2 + title_rows <= y + h )) &&
      fail "${names[$i]} at ${places[$i]} hides ${names[$j]} at ${places[$j]}, its title rows too"
  done
done
xdotool mousemove --window "$devices" 20 20 key Escape
[ -s "$out/home/.config/Navo/Navo.ini" ] || fail "the fresh profile's settings were not where HOME puts them"
[ "$(sha256sum < "$out/program/disks/cpm22.dsk")" = "$before" ] || fail "the shipped image changed"
echo "first boot: $(tr '\n' '|' < "$out/page.txt")"
echo "windows (x y width height) on ${screen_w}x${screen_h}: main ${places[0]}, console ${places[1]}, Trace ${places[2]}, Display ${places[3]}, I/O Devices ${places[4]}"

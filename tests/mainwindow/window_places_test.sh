#!/usr/bin/env bash
# Where navo's windows open under openbox on a virtual X display, driven as a user drives
# it (keys and clicks), with places stored off each side of the screen in its settings:
# - the main window stored above the screen, Trace Table below it, Hex Display past its
#   right edge and the Lights window left of it open with their whole frames on the screen,
#   moved no further than it takes (against that edge, the stored inner corner's other
#   coordinate kept);
# - the I/O Devices window, stored past the bottom right corner, opens wholly on the screen,
#   and reopens where it was closed, that place stored;
# - Serial Properties opens with its frame in the middle of the screen;
# - Devices > Configure's dialogs, Main Properties and About open wholly on the screen,
#   transient for the main window;
# - the number dialogs (CPU Speed, Maximum CRTs, Maximum Drives), each asked again ASKS
#   times by typing an answer that is no number, open wholly on the screen and transient
#   for the main window every time;
# - started again, the main window stored below the bottom edge comes back whole, moved
#   no further than it takes; stored flush with the top and left edges, and with the
#   bottom and right ones, it comes back where it was;
# - boxes shown just after a file dialog closes belong to the window that dialog belonged
#   to, transient for it and over it (both away from the middle of the screen, where a box
#   of no window opens): "Disk Image in Use" after Disks > B: with the image of A:, and
#   "Error Reading File" after a CRT's KeyBoard > Load ... and Function Keys > Load ...
#   with a file of another kind.
# Every frame is openbox's, read from the X server. Run under xvfb-run:
#   window_places_test.sh NAVO OUTPUT-FOLDER [ASKS]
set -euo pipefail
navo="$1"; out="$2"; asks="${3:-5}"
rm -rf "$out"
mkdir -p "$out/home/.config/Navo"
# shellcheck source=../core/testkit/openbox_frames.sh
. "$(dirname "$0")/../core/testkit/openbox_frames.sh"
export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"
cd "$out"
start_openbox
read -r sw sh < <(xdotool getdisplaygeometry)

# Places in pixels, stored as twips: the inner area's corner for the windows, the frame's
# for the I/O Devices window. Serial device 3 opens its window at the start.
twips() { echo $(($1 * 15)); }
cat > "$HOME/.config/Navo/Navo.ini" << EOF
[Main]
Left=$(twips 100)
Top=$(twips -300)
[Trace]
Left=$(twips 120)
Top=$(twips $((sh - 100)))
[HexDisplay]
Left=$(twips $((sw - 200)))
Top=$(twips 90)
[HandIO]
Left=$(twips -500)
Top=$(twips 150)
[Consoles]
Left=$(twips $((sw - 60)))
Top=$(twips $((sh - 60)))
[Devices]
ConsoleType3=3
EOF

"$navo" > navo.out 2> navo.err &
pid=$!
trap 'kill "$pid" "$openbox_pid" 2>/dev/null || true' EXIT

keys_to() { xdotool windowactivate --sync "$1" key "${@:2}"; }
# The inner area's corner of a window: "x y".
inner_at() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {print x, $4}'; }
# A window stored off one SIDE (top, bottom, left, right): wholly on the screen, its frame
# against that side (moved no further than it takes), its inner corner's coordinate along
# that side as stored (COORDINATE 1 for x, 2 for y).
check_kept() {
  check_on_screen "$1" "$2"
  local x y w h edge
  read -r x y w h < <(frame_of "$1")
  case "$3" in
    top) edge=$y ;; bottom) edge=$((sh - y - h)) ;; left) edge=$x ;; right) edge=$((sw - x - w)) ;;
  esac
  ((edge == 0)) || fail "$2 moved $edge pixels further than onto the screen: frame $x,$y ${w}x$h"
  local at; at=$(inner_at "$1" | cut -d' ' -f"$4")
  [ "$at" = "$5" ] || fail "$2 moved along the side it was not off: at $(inner_at "$1"), stored $5"
}

main=$(wait_window "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
check_kept "$main" "the main window stored above the screen" top 1 100
keys_to "$main" alt+t Down Down Return
trace=$(wait_window "^Trace Table$") || fail "Tools opened no Trace Table"
check_kept "$trace" "Trace Table stored below the screen" bottom 1 120
keys_to "$main" alt+t Return
display=$(wait_window "^Display$") || fail "Tools opened no Hex Display"
check_kept "$display" "Hex Display stored past the right edge" right 2 90
keys_to "$main" alt+t Down Down Down Return
lights=$(wait_window "^Blinking Lights and Flipping Switches$") || fail "Tools opened no Lights window"
check_kept "$lights" "the Lights window stored left of the screen" left 2 150

# The I/O Devices window: on the screen, then where it was closed each time it reopens
# (a new window each time, placed from its stored place).
unmapped() { ! viewable "$1"; }
devices=""
at=""
for opening in 1 2 3; do
  keys_to "$main" alt+e Down Return
  devices=$(wait_window "^I/O Devices$" "$devices") || fail "Devices > Generic Devices ... opened no I/O Devices window"
  check_on_screen "$devices" "the I/O Devices window stored past the bottom right corner, opening $opening"
  now=$(frame_of "$devices")
  [ -z "$at" ] || [ "$now" = "$at" ] || fail "the I/O Devices window reopened at $now, closed at $at"
  at=$now
  keys_to "$devices" Escape
  poll unmapped "$devices" || fail "the I/O Devices window did not close"
done

# Serial Properties, from the serial window's Port menu (its next to last item).
serial=$(wait_window "DEV3 - Serial3") || fail "no serial window for device 3"
check_on_screen "$serial" "the serial window"
xdotool windowactivate --sync "$serial" mousemove --window "$serial" 20 10 click 1 key Up Up Return
props=$(wait_window "^Properties for Serial 3$") || fail "Port > COM Properties opened no Serial Properties"
check_on_screen "$props" "Serial Properties"
read -r x y w h < <(frame_of "$props")
((x == (sw - w) / 2 && y == (sh - h) / 2)) ||
  fail "Serial Properties at $x,$y ${w}x$h, not in the middle of the ${sw}x$sh screen"
keys_to "$props" Escape

# Dialogs with no stored place: Devices > Configure's three, Options > Common Memory Setting
# ..., Help > About.
for dialog in "alt+e Return Return;^I/O Configure$" "alt+e Return Down Return;^Interrupts$" \
              "alt+e Return Down Down Return;^IO Remap$" "alt+o Return;^Main Properties$" "alt+h Up Return;^About Navo$"; do
  IFS=';' read -r menu title <<< "$dialog"
  # shellcheck disable=SC2086
  keys_to "$main" $menu
  shown=$(wait_window "$title") || fail "${title//[\^$]/} did not open"
  check_on_screen "$shown" "${title//[\^$]/}"
  check_transient "$shown" "$main" "${title//[\^$]/}"
  keys_to "$shown" Escape
  poll unmapped "$shown" || fail "${title//[\^$]/} did not close"
done

# Each number dialog asked again: an answer that is no number asks once more, Escape ends.
shows=0
for dialog in "alt+o Up Up Up Up Return;^Apparent CPU speed in MHZ$" "alt+e Return Down Down Down Return;^Maximum CRTs$" \
              "alt+d Return Up Return;^Maximum Drives$"; do
  IFS=';' read -r menu title <<< "$dialog"
  # shellcheck disable=SC2086
  keys_to "$main" $menu
  last=""
  for ((ask = 1; ask <= asks; ask++)); do
    last=$(wait_window "$title" "$last") || fail "${title//[\^$]/} was not asked again (ask $ask)"
    check_on_screen "$last" "${title//[\^$]/}, ask $ask"
    check_transient "$last" "$main" "${title//[\^$]/}, ask $ask"
    shows=$((shows + 1))
    if ((ask < asks)); then keys_to "$last" ctrl+a x Return; else keys_to "$last" Escape; fi
  done
done
import -window root "$out/window_places.png"

# The main window's frame as openbox draws it, for the places stored next.
read -r ml mr mt mb < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ' | tr , ' ')
read -r _ _ mw mh < <(frame_of "$main")
iw=$((mw - ml - mr)); ih=$((mh - mt - mb))
# Ends navo as a signal does (as File > Exit, its place saved) and waits until it has ended.
end_navo() {
  kill -TERM "$pid"
  wait "$pid" || fail "navo ended with $? ($(cat navo.err))"
}
end_navo

# The screen's middle, where a box that belongs to no window opens.
mid_x=$((sw / 2)); mid_y=$((sh / 2))
away_from_middle() {
  local x y w h
  read -r x y w h < <(frame_of "$1")
  ((mid_x < x || mid_x >= x + w || mid_y < y || mid_y >= y + h)) ||
    fail "$2 covers the middle of the screen: a box there would seem over it"
}
# A box opened over OWNER: transient for it, the middle of its frame within OWNER's.
check_over() {
  local x y w h ox oy ow oh
  check_transient "$1" "$2" "$3"
  read -r x y w h < <(frame_of "$1")
  read -r ox oy ow oh < <(frame_of "$2")
  local cx=$((x + w / 2)) cy=$((y + h / 2))
  ((cx >= ox && cx < ox + ow && cy >= oy && cy < oy + oh)) ||
    fail "$3 opened at $x,$y ${w}x$h, not over its window at $ox,$oy ${ow}x$oh"
}
# Types PATH into the file dialog named NAME and opens it.
open_in_dialog() {
  local dialog
  dialog=$(wait_window "$1") || fail "no file dialog ${1//[\^$]/}"
  xdotool windowactivate --sync "$dialog" type --delay 5 "$2"
  xdotool key Return
}
# Closes the box with Return and waits until it has gone.
dismiss() {
  keys_to "$1" Return
  poll unmapped "$1" || fail "$2 did not close"
}

# The boxes need a disk image (mounted on A:, then chosen for B:) and files of no
# definition kind; device 2 is a CRT stored past the bottom right corner.
truncate -s 256256 "$out/disk.img"
echo "no definitions here" > "$out/other.kbd"
echo "no definitions here" > "$out/other.fky"
# Places of the main window's inner corner: what, stored x and y, where it must come back.
places=("below the bottom edge;100;$((sh - 100));100;$((sh - mb - ih))"
        "flush with the top and left edges;$ml;$mt;$ml;$mt"
        "flush with the bottom and right edges;$((sw - mr - iw));$((sh - mb - ih));$((sw - mr - iw));$((sh - mb - ih))")
for place in "${places[@]}"; do
  IFS=';' read -r what left top want_x want_y <<< "$place"
  cat > "$HOME/.config/Navo/Navo.ini" << EOF
[Main]
Left=$(twips "$left")
Top=$(twips "$top")
[Devices]
ConsoleType2=2
[CRT2]
Left=$(twips $((sw - 100)))
Top=$(twips $((sh - 100)))
EOF
  "$navo" > navo.out 2> navo.err &
  pid=$!
  main=$(wait_window "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
  check_on_screen "$main" "the main window stored $what"
  [ "$(inner_at "$main")" = "$want_x $want_y" ] ||
    fail "the main window stored $what ($left,$top) came back at $(inner_at "$main"), not at $want_x,$want_y"
  [ "$what" = "flush with the top and left edges" ] || { end_navo; continue; }

  away_from_middle "$main" "the main window"
  keys_to "$main" alt+d Down Down Return
  open_in_dialog "^Open Custom Disk Image File" "$out/disk.img"
  keys_to "$main" alt+d Down Down Down Return
  open_in_dialog "^Open Custom Disk Image File" "$out/disk.img"
  box=$(wait_window "^Disk Image in Use$") || fail "B: with the image of A: showed no Disk Image in Use box"
  check_over "$box" "$main" "Disk Image in Use"
  dismiss "$box" "Disk Image in Use"

  crt=$(wait_window "DEV2 - CRT") || fail "no CRT window for device 2"
  away_from_middle "$crt" "the CRT window"
  # Terminal > KeyBoard > Load ..., Terminal > Function Keys > Load ...: the CRT's menu
  # titles have no letters to type, so a click opens Terminal (no item chosen yet).
  for item in "Down Down Right Return;Keyboard Definitions;other.kbd" \
              "Down Down Down Right Return;Function Keys;other.fky"; do
    IFS=';' read -r keys kind file <<< "$item"
    # shellcheck disable=SC2086
    xdotool windowactivate --sync "$crt" mousemove --window "$crt" 30 10 click 1 key $keys
    open_in_dialog "^Open $kind File" "$out/$file"
    box=$(wait_window "^Error Reading File$") || fail "$kind > Load ... with $file showed no Error Reading File box"
    check_over "$box" "$crt" "Error Reading File after $kind"
    dismiss "$box" "Error Reading File after $kind"
  done
  end_navo
done

echo "on ${sw}x$sh: every window and dialog wholly on the screen, $shows number dialogs shown;" \
  "I/O Devices at $at; Serial Properties at $x,$y ${w}x$h; the main window (${iw}x$ih inside," \
  "frame $ml,$mr,$mt,$mb) back in place from below the screen and flush with each edge;" \
  "the boxes after file dialogs over their windows"

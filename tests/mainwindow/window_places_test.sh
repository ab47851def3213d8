#!/usr/bin/env bash
# Where navo's windows open on a virtual X display, driven as a user drives it (keys and
# clicks), with places stored in its settings:
# - with no window manager at all, the main window stored at the screen's corner and flush
#   with its bottom and right edges comes back exactly there (no frame drawn, none allowed
#   for), and its place is saved as it was;
# - with openbox started only once navo's windows show (a window manager that answers late),
#   the main window stored above the screen, a TTY stored left of it and a CRT stored past
#   its bottom right corner end up wholly on the screen, against those sides, moved no
#   further than it takes;
# Then under openbox from the start, with places stored off each side of the screen:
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
# Every frame is openbox's, read from the X server; a check of a place waits until it holds
# (navo places a window again once openbox tells its frame, however late). Every key waits
# for the window, menu or dialog it is meant for, and what is typed into a field is read back
# through the X primary selection before Return (window_keys.sh). Run under xvfb-run:
#   window_places_test.sh NAVO X-SELECTION-TEXT OUTPUT-FOLDER [ASKS]
set -euo pipefail
navo="$1"; selection="$2"; out="$3"; asks="${4:-5}"
rm -rf "$out"
mkdir -p "$out/home/.config/Navo"
# shellcheck source=../core/testkit/openbox_frames.sh
. "$(dirname "$0")/../core/testkit/openbox_frames.sh"
# shellcheck source=../core/testkit/window_keys.sh
. "$(dirname "$0")/../core/testkit/window_keys.sh"
export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"
cd "$out"
read -r sw sh < <(xdotool getdisplaygeometry)
pid=""
trap 'kill $pid ${openbox_pid:-} 2>/dev/null || true' EXIT

# Places in pixels, stored as twips: the inner area's corner for the windows, the frame's
# for the I/O Devices window.
twips() { echo $(($1 * 15)); }
# The inner area's corner of a window: "x y".
inner_at() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {print x, $4}'; }
inner_is() { [ "$(inner_at "$1")" = "$2" ]; }
# The frame's gap to one SIDE of the screen (top, bottom, left, right): 0 against it.
gap() {
  local x y w h
  read -r x y w h < <(frame_of "$1") || return 1
  case "$2" in
    top) echo "$y" ;; bottom) echo $((sh - y - h)) ;; left) echo "$x" ;; right) echo $((sw - x - w)) ;;
  esac
}
# Whether window ID lies wholly on the screen against each SIDE.
against() {
  local id="$1" side
  shift
  on_screen "$id" || return 1
  for side; do (($(gap "$id" "$side") == 0)) || return 1; done
}
# Whether window ID lies against SIDE with its inner corner's COORDINATE (1 for x, 2 for y)
# as STORED.
kept() { against "$1" "$2" && [ "$(inner_at "$1" | cut -d' ' -f"$3")" = "$4" ]; }
# A window stored off one SIDE: wholly on the screen, its frame against that side (moved no
# further than it takes), its inner corner's coordinate along that side as stored.
#   check_kept ID WHAT SIDE COORDINATE STORED
check_kept() {
  poll kept "$1" "$3" "$4" "$5" && return 0
  check_on_screen "$1" "$2"
  against "$1" "$3" || fail "$2 moved $(gap "$1" "$3") pixels further than onto the screen: frame $(frame_of "$1")"
  fail "$2 moved along the side it was not off: at $(inner_at "$1"), stored $5"
}
start_navo() {
  "$navo" > navo.out 2> navo.err &
  pid=$!
}
# Ends navo as a signal does (as File > Exit, its place saved) and waits until it has ended.
end_navo() {
  kill -TERM "$pid"
  wait "$pid" || fail "navo ended with $? ($(cat navo.err))"
}
# The main window's place as stored: "Left=... Top=... ".
stored_place() { awk '/^\[/ {s = $0} s == "[Main]" && /^(Left|Top)=/ {printf "%s ", $0}' "$HOME/.config/Navo/Navo.ini"; }

# No window manager: nothing frames a window, so no frame is allowed for. The main window
# stored at the screen's corner comes back there and is saved there; then, at its size,
# flush with the bottom and right edges.
cat > "$HOME/.config/Navo/Navo.ini" << EOF
[Main]
Left=0
Top=0
EOF
start_navo
main=$(wait_mapped "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
poll inner_is "$main" "0 0" || fail "with no window manager the main window stored at 0,0 came back at $(inner_at "$main")"
read -r nw nh < <(xwininfo -id "$main" | awk '/^  Width/ {w = $2} /^  Height/ {print w, $2}')
end_navo
[ "$(stored_place)" = "Left=0 Top=0 " ] || fail "with no window manager the main window at 0,0 was saved as $(stored_place)"
cat > "$HOME/.config/Navo/Navo.ini" << EOF
[Main]
Left=$(twips $((sw - nw)))
Top=$(twips $((sh - nh)))
EOF
start_navo
main=$(wait_mapped "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
poll inner_is "$main" "$((sw - nw)) $((sh - nh))" ||
  fail "with no window manager the main window (${nw}x$nh) stored flush with the bottom and right edges came back at $(inner_at "$main"), not at $((sw - nw)),$((sh - nh))"
end_navo

# A window manager that answers late: openbox starts once navo's windows show, and frames
# them then. Device 0 is a TTY, device 2 a CRT.
cat > "$HOME/.config/Navo/Navo.ini" << EOF
[Main]
Left=$(twips 100)
Top=$(twips -300)
[Devices]
ConsoleType0=1
ConsoleType2=2
[TTY0]
Left=$(twips -500)
Top=$(twips 150)
[CRT2]
Left=$(twips $((sw - 100)))
Top=$(twips $((sh - 100)))
EOF
start_navo
main=$(wait_mapped "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
tty=$(wait_mapped "DEV0 - TTY") || fail "no TTY window for device 0"
crt=$(wait_mapped "DEV2 - CRT") || fail "no CRT window for device 2"
start_openbox
trap 'kill $pid $openbox_pid 2>/dev/null || true' EXIT
check_kept "$main" "the main window stored above the screen, openbox started later" top 1 100
check_kept "$tty" "the TTY stored left of the screen, openbox started later" left 2 150
poll against "$crt" bottom right ||
  fail "the CRT stored past the bottom right corner, openbox started later, is not in that corner: frame $(frame_of "$crt")"
end_navo

# Under openbox from here on. Serial device 3 opens its window at the start.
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

start_navo
main=$(wait_window "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
# Every window of the start shows before the main window is driven (openbox gives the focus
# to a window as it shows).
serial=$(wait_window "DEV3 - Serial3") || fail "no serial window for device 3"
check_kept "$main" "the main window stored above the screen" top 1 100
menu_keys "$main" alt+t Down Down Return
trace=$(wait_window "^Trace Table$") || fail "Tools opened no Trace Table"
check_kept "$trace" "Trace Table stored below the screen" bottom 1 120
menu_keys "$main" alt+t Return
display=$(wait_window "^Display$") || fail "Tools opened no Hex Display"
check_kept "$display" "Hex Display stored past the right edge" right 2 90
menu_keys "$main" alt+t Down Down Down Return
lights=$(wait_window "^Blinking Lights and Flipping Switches$") || fail "Tools opened no Lights window"
check_kept "$lights" "the Lights window stored left of the screen" left 2 150

# The I/O Devices window: on the screen, then where it was closed each time it reopens
# (a new window each time, placed from its stored place).
unmapped() { ! viewable "$1"; }
where_closed() { [ "$(frame_of "$devices")" = "$at" ]; }
devices=""
at=""
for opening in 1 2 3; do
  menu_keys "$main" alt+e Down Return
  devices=$(wait_window "^I/O Devices$" "$devices") || fail "Devices > Generic Devices ... opened no I/O Devices window"
  check_on_screen "$devices" "the I/O Devices window stored past the bottom right corner, opening $opening"
  [ -z "$at" ] || poll where_closed ||
    fail "the I/O Devices window reopened at $(frame_of "$devices"), closed at $at"
  at=$(frame_of "$devices")
  keys_to "$devices" Escape
  poll unmapped "$devices" || fail "the I/O Devices window did not close"
done

# Serial Properties, from the serial window's Port menu (its next to last item).
check_on_screen "$serial" "the serial window"
menu_click "$serial" 20 10 Up Up Return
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
  menu_keys "$main" $menu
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
  menu_keys "$main" $menu
  last=""
  for ((ask = 1; ask <= asks; ask++)); do
    last=$(wait_window "$title" "$last") || fail "${title//[\^$]/} was not asked again (ask $ask)"
    check_on_screen "$last" "${title//[\^$]/}, ask $ask"
    check_transient "$last" "$main" "${title//[\^$]/}, ask $ask"
    shows=$((shows + 1))
    if ((ask < asks)); then enter_text "$last" x; else keys_to "$last" Escape; fi
  done
done
import -window root "$out/window_places.png"

# The main window's frame as openbox draws it, for the places stored next.
read -r ml mr mt mb < <(xprop -id "$main" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ' | tr , ' ')
read -r _ _ mw mh < <(frame_of "$main")
iw=$((mw - ml - mr)); ih=$((mh - mt - mb))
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
  enter_text "$dialog" "$2"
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
  start_navo
  main=$(wait_window "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
  crt=$(wait_window "DEV2 - CRT") || fail "no CRT window for device 2"
  check_on_screen "$main" "the main window stored $what"
  poll inner_is "$main" "$want_x $want_y" ||
    fail "the main window stored $what ($left,$top) came back at $(inner_at "$main"), not at $want_x,$want_y"
  [ "$what" = "flush with the top and left edges" ] || { end_navo; continue; }

  away_from_middle "$main" "the main window"
  menu_keys "$main" alt+d Down Down Return
  open_in_dialog "^Open Custom Disk Image File" "$out/disk.img"
  menu_keys "$main" alt+d Down Down Down Return
  open_in_dialog "^Open Custom Disk Image File" "$out/disk.img"
  box=$(wait_window "^Disk Image in Use$") || fail "B: with the image of A: showed no Disk Image in Use box"
  check_over "$box" "$main" "Disk Image in Use"
  dismiss "$box" "Disk Image in Use"

  away_from_middle "$crt" "the CRT window"
  # Terminal > KeyBoard > Load ..., Terminal > Function Keys > Load ...: the CRT's menu
  # titles have no letters to type, so a click opens Terminal (no item chosen yet).
  for item in "Down Down Right Return;Keyboard Definitions;other.kbd" \
              "Down Down Down Right Return;Function Keys;other.fky"; do
    IFS=';' read -r keys kind file <<< "$item"
    # shellcheck disable=SC2086
    menu_click "$crt" 30 10 $keys
    open_in_dialog "^Open $kind File" "$out/$file"
    box=$(wait_window "^Error Reading File$") || fail "$kind > Load ... with $file showed no Error Reading File box"
    check_over "$box" "$crt" "Error Reading File after $kind"
    dismiss "$box" "Error Reading File after $kind"
  done
  end_navo
done

echo "on ${sw}x$sh: with no window manager the main window (${nw}x$nh) exactly at its corner and flush with" \
  "two edges; with openbox started late the windows stored off three sides against them;" \
  "every window and dialog wholly on the screen, $shows number dialogs shown;" \
  "I/O Devices at $at; Serial Properties at $x,$y ${w}x$h; the main window (${iw}x$ih inside," \
  "frame $ml,$mr,$mt,$mb) back in place from below the screen and flush with each edge;" \
  "the boxes after file dialogs over their windows"

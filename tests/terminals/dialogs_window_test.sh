#!/usr/bin/env bash
# The CRT window's dialogs as a user meets them, on a virtual X display: a key string
# typed in caret notation into the key definitions dialog reaches the guest when the key
# is pressed, the "Inverse" colour scheme paints the empty screen white, and the abilities
# dialog opens (screenshots of the three dialogs kept in the output folder). Run under
# xvfb-run:
#   dialogs_window_test.sh NAVO-CPMRUN GUEST-FOLDER OUTPUT-FOLDER
set -euo pipefail
cpmrun="$1"; guests="$2"; out="$3"
mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../core/testkit/wait_until.sh"

# Pixels of one colour in an image (of a region WxH+X+Y when given).
count() {
  local image="$1" colour="$2" region="${3:-}"
  local crop=(); [ -n "$region" ] && crop=(-crop "$region" +repage)
  convert "$image" "${crop[@]}" -fill black +opaque "$colour" -fill white -opaque "$colour" \
    -format "%[fx:round(mean*w*h)]" info:
}

# Clicks at X,Y inside the window named $1 once it is on the screen (without a window manager
# windows have no frame). The events reach the program in the order sent, so a click or key
# that follows one in the same window needs no wait; one into a window that a click opens
# waits for that window.
click_in() {
  local id
  id=$(wait_until find_windows --onlyvisible --name "$1") || fail "no window '$1'"
  id=${id%%$'\n'*}  # the first found
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
windows_other_than() { [ "$(visible_windows "$pid")" -ne "$1" ]; }
windows_are() { [ "$(visible_windows "$pid")" -eq "$1" ]; }
# Clicks at X,Y inside the window named $1 and waits until the pop-up it opens (a menu, a
# list) is on the screen.
open_popup() {
  local before; before=$(visible_windows "$pid")
  click_in "$@"
  wait_until windows_other_than "$before" || fail "no pop-up opened in '$1' at $2,$3"
}
# Waits until a window named $1 is on the screen.
shown() { wait_until find_windows --onlyvisible --name "$1" > /dev/null || fail "no window '$1'"; }
# Waits until the window named $1 holds the input focus: without a window manager Qt gives
# it to a dialog only once the dialog is mapped, and a key sent sooner reaches the window
# that had it.
holds_focus() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$(find_windows --onlyvisible --name "$1" | head -1)" ]; }
focused() { wait_until holds_focus "$1" || fail "window '$1' did not take the focus"; }
# Waits until no window has the name $1.
no_window() { ! find_windows --name "$1" > /dev/null; }
gone() { wait_until no_window "$1" || fail "window '$1' did not close"; }
# A screenshot kept for people to look at.
shot() { import -window root "$out/$1"; }
# Whether more than $2 pixels of the screen (of a region $3 when given) show the colour $1;
# the screenshot stays in screen.png.
screen_shows() {
  import -window root "$out/screen.png"
  [ "$(count "$out/screen.png" "$1" "${3:-}")" -gt "$2" ]
}
# A menu of the CRT window, then an item of it (positions in the window).
menu() { open_popup "DEV3 - CRT" "$1" 9; click_in "DEV3 - CRT" "$2" "$3"; }
bytes_in() { [ "$(stat -c %s "$1")" -ge "$2" ]; }

stdbuf -o0 "$cpmrun" --crt 3 --window "$guests/crt_keys.com" > "$out/keys.out" 2> "$out/keys.err" &
pid=$!
shown "DEV3 - CRT"
# The window is up once the guest's text (grey 7F7F7F, the palette's colour 7) shows.
wait_until screen_shows "#7F7F7F" 0 || fail "the guest's text never showed"

# Tools > Edit Key Definitions ...: on the first function key tab, "^[[A" into F1 Normal.
menu 127 200 51
shown "^Key Definitions$"
shot key_definitions.png
focused "^Key Definitions$"
xdotool key ctrl+Tab ctrl+Tab
click_in "^Key Definitions$" 94 76
xdotool type --delay 40 '^[[A'
shot key_definitions_f1.png
click_in "^Key Definitions$" 876 21
gone "^Key Definitions$"
xdotool mousemove 100 100
xdotool key F1
wait_until bytes_in "$out/keys.out" 3 || true
got=$(od -An -tx1 "$out/keys.out" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[ "$got" = "1b 5b 41" ] || fail "F1 sent '$got', expected '1b 5b 41'"
echo "F1: $got"

# Options > Colors ...: the scheme list on "Inverse", OK; the empty cells paint white.
shot before_colours.png
white_before=$(count "$out/before_colours.png" "#FFFFFF" 500x250+20+60)
menu 180 207 124
shown "^Color Scheme for CRT3$"
shot colours.png
windows=$(visible_windows "$pid")
open_popup "^Color Scheme for CRT3$" 628 41
# The list holds the keyboard while the focus stays on its dialog.
focused "^Color Scheme for CRT3$"
xdotool key Up Up Up Up Up Down Down Down Return
wait_until windows_are "$windows" || fail "the scheme list did not close"
shot colours_inverse.png
click_in "^Color Scheme for CRT3$" 630 80
gone "^Color Scheme for CRT3$"
xdotool mousemove 100 100
wait_until screen_shows "#FFFFFF" 100000 500x250+20+60 || true
mv "$out/screen.png" "$out/after_colours.png"
white_after=$(count "$out/after_colours.png" "#FFFFFF" 500x250+20+60)
echo "white pixels of the screen before and after: $white_before $white_after"
[ "$white_before" -lt 1000 ] || fail "the screen was white before the colours changed"
[ "$white_after" -gt 100000 ] || fail "the empty cells did not paint white after \"Inverse\""

# Tools > Edit Abilities ...: opens; Cancel.
menu 127 180 29
shown "^CRT Abilities$"
shot abilities.png
click_in "^CRT Abilities$" 848 49
gone "^CRT Abilities$"

xdotool mousemove 100 100
xdotool key q
timeout "$NAVO_PATIENCE" tail --pid="$pid" -f /dev/null || { kill "$pid"; fail "the guest did not end"; }
wait "$pid" || fail "navo-cpmrun ended with $?: $(cat "$out/keys.err")"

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

# Pixels of one colour in an image (of a region WxH+X+Y when given).
count() {
  local image="$1" colour="$2" region="${3:-}"
  local crop=(); [ -n "$region" ] && crop=(-crop "$region" +repage)
  convert "$image" "${crop[@]}" -fill black +opaque "$colour" -fill white -opaque "$colour" \
    -format "%[fx:round(mean*w*h)]" info:
}

# Clicks at X,Y inside the window named $1 (without a window manager windows have no frame).
click_in() {
  local id x0 y0
  id=$(timeout 20 xdotool search --sync --name "$1" | head -1) || fail "no window '$1'"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  x0=$X; y0=$Y
  xdotool mousemove $((x0 + $2)) $((y0 + $3)) click 1
  sleep 0.4
}
# Waits until no window has the name $1.
gone() {
  for _ in $(seq 80); do xdotool search --name "$1" >/dev/null 2>&1 || return 0; sleep 0.1; done
  fail "window '$1' did not close"
}
shot() { sleep 0.5; import -window root "$out/$1"; }
# A menu of the CRT window, then an item of it (positions in the window).
menu() { click_in "DEV3 - CRT" "$1" 9; click_in "DEV3 - CRT" "$2" "$3"; }

stdbuf -o0 "$cpmrun" --crt 3 --window "$guests/crt_keys.com" > "$out/keys.out" 2> "$out/keys.err" &
pid=$!
timeout 20 xdotool search --sync --name "DEV3 - CRT" > /dev/null || fail "no CRT window appeared"
for _ in $(seq 80); do
  import -window root "$out/screen.png"
  [ "$(count "$out/screen.png" "#7F7F7F")" -gt 0 ] && break
  sleep 0.25
done

# Tools > Edit Key Definitions ...: on the first function key tab, "^[[A" into F1 Normal.
menu 127 200 51
xdotool search --sync --name "^Key Definitions$" > /dev/null
shot key_definitions.png
xdotool key ctrl+Tab ctrl+Tab
click_in "^Key Definitions$" 94 76
xdotool type --delay 40 '^[[A'
shot key_definitions_f1.png
click_in "^Key Definitions$" 876 21
gone "^Key Definitions$"
xdotool mousemove 100 100
xdotool key F1
for _ in $(seq 100); do [ "$(stat -c %s "$out/keys.out")" -ge 3 ] && break; sleep 0.05; done
got=$(od -An -tx1 "$out/keys.out" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[ "$got" = "1b 5b 41" ] || fail "F1 sent '$got', expected '1b 5b 41'"
echo "F1: $got"

# Options > Colors ...: the scheme list on "Inverse", OK; the empty cells paint white.
shot before_colours.png
white_before=$(count "$out/before_colours.png" "#FFFFFF" 500x250+20+60)
menu 180 207 124
xdotool search --sync --name "^Color Scheme for CRT3$" > /dev/null
shot colours.png
click_in "^Color Scheme for CRT3$" 628 41
xdotool key Up Up Up Up Up Down Down Down Return
sleep 0.3
shot colours_inverse.png
click_in "^Color Scheme for CRT3$" 630 80
gone "^Color Scheme for CRT3$"
xdotool mousemove 100 100
shot after_colours.png
white_after=$(count "$out/after_colours.png" "#FFFFFF" 500x250+20+60)
echo "white pixels of the screen before and after: $white_before $white_after"
[ "$white_before" -lt 1000 ] || fail "the screen was white before the colours changed"
[ "$white_after" -gt 100000 ] || fail "the empty cells did not paint white after \"Inverse\""

# Tools > Edit Abilities ...: opens; Cancel.
menu 127 180 29
xdotool search --sync --name "^CRT Abilities$" > /dev/null
shot abilities.png
click_in "^CRT Abilities$" 848 49
gone "^CRT Abilities$"

xdotool mousemove 100 100
xdotool key q
timeout 20 tail --pid="$pid" -f /dev/null || { kill "$pid"; fail "the guest did not end"; }
wait "$pid" || fail "navo-cpmrun ended with $?: $(cat "$out/keys.err")"

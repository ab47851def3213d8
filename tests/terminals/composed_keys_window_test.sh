#!/usr/bin/env bash
# Characters composed with dead keys, typed as a user with a German keyboard types them (X's
# layout "de": ^ then e gives ê, ´ then e é, ^ then Space ^, ^ then w ŵ), under openbox on a
# virtual X display; the desktop's input method composes them and hands each window the
# character, not a key press:
#   - navo's Debug Console types it into the command line, so Delete at the caret after it
#     removes it (the command "bf 30 30 41" runs), a command holding it is the console's own
#     text (its copy is what the screen shows);
#   - the Display window's hex pane refuses é (no hex digit) and the digits after it go
#     where they were due (0000: 12 34), its character pane writes the character's code
#     (0010: E9 5E), as the console's dump of that memory shows;
#   - the TTY and CRT windows of navo-cpmrun send the guest the character's byte ("?" for
#     one the code page lacks), as the guest prints what it reads.
# Run under xvfb-run:
#   composed_keys_window_test.sh NAVO NAVO-CPMRUN X-SELECTION-TEXT GUEST-FOLDER OUTPUT-FOLDER
set -euo pipefail
navo="$1"; cpmrun="$2"; selection="$3"; guests="$4"; out="$5"
rm -rf "$out"
mkdir -p "$out/home/.config/Navo"
# shellcheck source=../core/testkit/openbox_frames.sh
. "$(dirname "$0")/../core/testkit/openbox_frames.sh"
# shellcheck source=../core/testkit/window_keys.sh
. "$(dirname "$0")/../core/testkit/window_keys.sh"

# The desktop composes by the locale's table: that of UTF-8.
export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share" LC_ALL=C.UTF-8
cd "$out"
start_openbox
pid=""
trap 'kill $pid "$openbox_pid" 2>/dev/null || true' EXIT
setxkbmap de || fail "setxkbmap could not set the German layout"

# The pink the Display window's panes take while "Allow Modify" is checked.
modify_pink="#FFE6DC"
# The pink regions of window $1 as "x y width height", widest first.
pink_regions() {
  import -window "$1" "$out/display.png" || return 1
  convert "$out/display.png" -fill black +opaque "$modify_pink" -fill white -opaque "$modify_pink" \
    -define connected-components:verbose=true -connected-components 8 null: |
    awk '$NF == "srgb(255,255,255)" { split($2, g, /[x+]/); print g[3], g[4], g[1], g[2] }' | sort -k3,3nr
}
# The Display window's panes of a page: the pink regions at least 100 pixels high, from the
# left: the addresses, the hex pane and the character pane; their places in $hex and $chars.
panes_found() {
  local found
  found=$(pink_regions "$1" | awk '$4 >= 100' | sort -n)
  [ "$(wc -l <<< "$found")" -eq 3 ] || return 1
  hex=$(sed -n 2p <<< "$found")
  chars=$(sed -n 3p <<< "$found")
}
# Clicks into the pane at "x y width height" $2 of window $1, near its top left.
click_pane() {
  local x y
  read -r x y _ _ <<< "$2"
  xdotool mousemove --window "$1" $((x + 12)) $((y + 8)) click 1
}

# ---- navo: the Debug Console and the Display window -------------------------------------
"$navo" > navo.out 2> navo.err &
pid=$!
main=$(wait_window "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
open_debug_console "$main" 700 500

# "bf 30 30 4", ê, "1", then Delete on the ê: "bf 30 30 41" runs. Then a command "bê".
type_to "$console" "bf 30 30 4"
xdotool key dead_circumflex e
xdotool type "1"
xdotool key Left Left Delete Return
xdotool type "b"
xdotool key dead_circumflex e Return

# Tools > Hex Display ..., then its Options > Allow Modify: the File menu opened by a click
# on the first of its bar, two menus on (Right Right) the Options menu, its first item shown
# chosen.
menu_keys "$main" alt+t Return
display=$(wait_window "^Display$") || fail "Tools > Hex Display ... opened no Display window"
menu_click "$display" 12 8
xdotool key Right Right
poll menus_open "$display" 1 || fail "the Display window's Options menu did not open"
xdotool key Return
poll panes_found "$display" || fail "Options > Allow Modify did not turn the panes pink"
echo "Display panes: hex at $hex, characters at $chars"
# The hex pane at 0000: 1 2 ´e 3 4 writes 12 34 (é no hex digit). The character pane at
# 0010: ´e and ^ Space write E9 5E.
focus_on "$display"
click_pane "$display" "$hex"
xdotool key ctrl+Home 1 2 dead_acute e 3 4
click_pane "$display" "$chars"
xdotool key ctrl+Home Down dead_acute e dead_circumflex space

focus_on "$console"
xdotool mousemove --window "$console" 200 200 click 1
type_to "$console" "d 0 3f"
xdotool key Return
expected_dump="0000 12 34 00 00 00 00 00 00 00 00 00 00 00 00 00 00
0010 E9 5E 00 00 00 00 00 00 00 00 00 00 00 00 00 00
0020 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
0030 41 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
dumped() {
  console_text > shown.txt 2> /dev/null || return 1
  grep -q '^»d 0 3f$' shown.txt && [ "$(grep -a -E '^00[0-3]0 ' shown.txt | cut -c1-52)" = "$expected_dump" ]
}
poll dumped || fail "the console's dump of 0000-003F is not the memory typed: $(cat shown.txt)"
# The command lines as the console ran them, and the console's own copy of its screen is
# what the screen shows.
grep -q '^»bf 30 30 41$' shown.txt || fail "no command 'bf 30 30 41' on the screen: $(cat shown.txt)"
grep -q '^»bê$' shown.txt || fail "no command 'bê' on the screen: $(cat shown.txt)"
keys_to "$console" ctrl+End ctrl+shift+Home ctrl+c
copied() { [ "$("$selection" --clipboard 2> /dev/null)" = "$(cat shown.txt)" ]; }
poll copied || fail "the console's copy of its screen is not what it shows: $("$selection" --clipboard)"
echo "Debug Console and Display window: $(grep -c . shown.txt) lines, the dump as typed"
kill -TERM "$pid"
wait "$pid" 2> /dev/null || true
pid=""

# ---- navo-cpmrun: the TTY and CRT windows ------------------------------------------------
# The keys guest prints every byte typed into device 3 until a "q". Each key waits until the
# guest has printed the byte before it: a new character replaces one not yet read.
bytes_in() { [ "$(stat -c %s "$1")" -ge "$2" ]; }
for kind in tty crt; do
  name=$(tr a-z A-Z <<< "$kind")
  stdbuf -o0 "$cpmrun" --"$kind" 3 --window "$guests/crt_keys.com" > "$kind.out" 2> "$kind.err" &
  pid=$!
  window=$(wait_window "DEV3 - $name") || fail "no $name window ($(cat "$kind.err"))"
  focus_on "$window"
  # Each key as xdotool key takes it; a composed one is two keys.
  count=0
  for keys in a "dead_circumflex space" b "dead_circumflex e" c "dead_acute e" "dead_circumflex w" q; do
    read -ra each <<< "$keys"
    keys_to "$window" "${each[@]}"
    count=$((count + 1))
    poll bytes_in "$kind.out" "$count" || fail "$name: '$keys' did not reach the guest ($(od -An -tx1 "$kind.out"))"
  done
  timeout "$wait_limit" tail --pid="$pid" -f /dev/null || fail "$name: the guest did not end"
  wait "$pid" || fail "$name: navo-cpmrun ended with $?: $(cat "$kind.err")"
  pid=""
  got=$(od -An -tx1 "$kind.out" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
  [ "$got" = "61 5e 62 ea 63 e9 3f 71" ] || fail "$name: the guest read '$got', expected '61 5e 62 ea 63 e9 3f 71'"
  echo "$name: $got"
done
echo "composed keys window test passed"

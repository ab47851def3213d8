#!/usr/bin/env bash
# The panel window as a user meets it, on a virtual X display, through navo-cpmrun --window:
# a panel is dragged with the mouse past the window's right edge and top, a switch is
# clicked while the guest waits at its IN, the wait lamp releases the guest, and the saved
# set holds the byte the guest read and the dragged panel's new place. Run under xvfb-run:
#   panel_window_test.sh NAVO-CPMRUN GUEST PANEL-FILE OUTPUT-FOLDER
# The panel file has two panels: 1 "Lamps", the device of output port 10h (off 250,2,1,
# on 160,2,1), at 150,1500 twips; 2 "Switches", the device of input port 11h with an I/O
# wait, switches shown (off 1,2,250, on 1,250,2), at 150,2250 twips.
set -euo pipefail
cpmrun="$1"; guest="$2"; panels="$3"; out="$4"
mkdir -p "$out"
source "$(dirname "$0")/../../core/testkit/wait_until.sh"
# Says which step's effect never came, keeps a screenshot of the screen then in failed.png
# and ends the run.
fail() {
  echo "FAIL: $*" >&2
  import -window root "$out/failed.png" 2> /dev/null || true
  kill "${pid:-}" 2> /dev/null || true
  exit 1
}

# The regions of one colour on the screen now, one a line, left to right: "X Y SQUARE",
# X,Y the centre and SQUARE 1 where the region fills a square (a switch, the wait lamp), 0
# where it does not (a round lamp). A screen without the colour (the window not mapped yet)
# has none.
regions() {
  import -window root "$out/screen.png" || return 0
  convert "$out/screen.png" -fill black +opaque "$1" -fill white -opaque "$1" \
    -define connected-components:verbose=true -connected-components 8 null: |
    awk '$NF == "srgb(255,255,255)" {
      split($2, g, /[x+]/)
      print g[3] + int(g[1] / 2), g[4] + int(g[2] / 2), (g[1] == g[2] && g[1] >= 5 && $4 == g[1] * g[2]) ? 1 : 0
    }' | sort -n
}
squares() { regions "$1" | awk '$3 == 1 { print $1, $2 }'; }

# The guest waits at its IN: the wait lamp, the one red square, is lit. Its place in $lampx
# $lampy. (Red shows elsewhere too: the R/W lamp's W after an OUT, the output address
# display; they are round.)
wait_lamp_lit() {
  local found
  found=$(squares "#FF0000")
  [ "$(wc -l <<< "$found")" = 1 ] && [ -n "$found" ] && read -r lampx lampy <<< "$found"
}
# The switches of panel 2 are drawn: eight squares in the off colour (the input address
# display shows it too, in round lamps); LED 0, the leftmost, in $switchx $switchy.
switches_drawn() {
  local found
  found=$(squares "#0102FA")
  [ "$(wc -l <<< "$found")" = 8 ] && read -r switchx switchy <<< "${found%%$'\n'*}"
}
# The dragged panel took its new place at the top of the window: its four lamps that A5h
# lights (on colour 160,2,1) are above the wait lamp, where nothing showed them before.
panel_moved_up() { [ "$(regions "#A00201" | awk -v top="$lampy" '$2 < top' | wc -l)" = 4 ]; }
# Switch 0 of panel 2 shows the on colour.
switch_set() { squares "#01FA02" | grep -qx "$switchx $switchy"; }
guest_ended() { ! kill -0 "$pid" 2> /dev/null; }

rm -f "$out/after.iop" "$out/failed.png"
"$cpmrun" --setting HandIO/MovingLocked=False --window --panels "$panels" --save-panels "$out/after.iop" \
  "$guest" > "$out/run.out" 2> "$out/run.err" &
pid=$!
wait_until find_windows --onlyvisible --name "Blinking Lights" > /dev/null || fail "no panel window appeared"
wait_until wait_lamp_lit || fail "the wait lamp never lit (the guest never waited at its IN)"
wait_until switches_drawn || fail "the eight switches of panel 2 never showed"

# Each step waits for the effect of the one before: a busy machine slows the program, which
# may then take a click for another than the one meant (a click on the switch while the
# drag still holds the mouse ends the drag there).
# Panel 1 stands 50 pixels above panel 2: press on its frame left of its lamps and drag it
# far right and above the top.
framex=$((switchx - 9)); framey=$((switchy - 49))
xdotool mousemove "$framex" "$framey" mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove $((framex + step * 150)) $((framey - step * 40)); done
xdotool mouseup 1
wait_until panel_moved_up || fail "the drag never ended with the panel at the top of the window"
xdotool mousemove "$switchx" "$switchy" click 1
wait_until switch_set || fail "the clicked switch never showed as set"
xdotool mousemove "$lampx" "$lampy" click 1
wait_until guest_ended || fail "the click on the wait lamp never released the guest (it did not end)"
wait "$pid" || fail "navo-cpmrun ended with $?: $(cat "$out/run.err")"

# Records follow the 3085 bytes of header and tables: 41 bytes each plus the caption, whose
# length is at offset 2 (record 0, the drag copy, took the dragged panel's caption).
byte() { od -An -tu1 -j "$1" -N 1 "$out/after.iop" | tr -d ' '; }
word() { od -An -tu2 -j "$1" -N 2 "$out/after.iop" | tr -d ' '; }
float() { od -An -tf4 -j "$1" -N 4 "$out/after.iop" | tr -d ' '; }
r1=$((3085 + 41 + $(word 3087))); c1=$(word $((r1 + 2)))
r2=$((r1 + 41 + c1)); c2=$(word $((r2 + 2)))
[ "$(byte $((r1 + 14 + c1)))" = 128 ] || fail "the lamps show $(byte $((r1 + 14 + c1))), not 128 (80h, the switch clicked)"
[ "$(byte $((r2 + 14 + c2)))" = 128 ] || fail "the switches hold $(byte $((r2 + 14 + c2))), not 128"
[ "$(float $((r1 + 4 + c1)))" = 0 ] || fail "the dragged panel's top is $(float $((r1 + 4 + c1))), not 0"
# Flush with the right edge: the window's inner width (the file's window width) less the
# panel's width of 1654 twips.
width=$(float 5)
[ "$(float $((r1 + 8 + c1)))" = "$(awk "BEGIN { print $width - 1654 }")" ] ||
  fail "the dragged panel's left is $(float $((r1 + 8 + c1))), not $width - 1654"
echo "panel window: drag, switch and wait lamp OK"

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
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../../core/testkit/wait_until.sh"

# The top-left pixel of the region of one colour on the screen at or below row $2
# ("X Y WIDTH"), or nothing.
find_colour() {
  import -window root "$out/screen.png"
  convert "$out/screen.png" -crop "2000x2000+0+$2" -fill black +opaque "$1" -fill white -opaque "$1" -trim \
    -format "%[fx:page.x] %[fx:page.y] %[fx:w]" info: 2>/dev/null
}
# Whether the colour $1 shows at or below row $2 (default 0), in a region narrower than
# 500 pixels; its place then in $x $y.
shows_colour() {
  read -r x y w < <(find_colour "$1" "${2:-0}") || true
  [ -n "${w:-}" ] && [ "$w" -lt 500 ]
}
wait_colour() { wait_until shows_colour "$@" || fail "colour $1 never showed"; }

rm -f "$out/after.iop"
"$cpmrun" --setting HandIO/MovingLocked=False --window --panels "$panels" --save-panels "$out/after.iop" \
  "$guest" > "$out/run.out" 2> "$out/run.err" &
pid=$!
wait_until find_windows --name "Blinking Lights" > /dev/null || fail "no panel window appeared"

# The guest waits at its IN: the wait lamp is red. The leftmost off switch is LED 0 of panel 2
# (the input-address display above it shows the same colour: 60 pixels under the lamp are
# past it).
wait_colour "#FF0000"; lampx=$x; lampy=$y
wait_colour "#0102FA" $((lampy + 60)); switchx=$x; switchy=$y
# Panel 1 stands 50 pixels above panel 2; press on its frame left of its lamps and drag it
# far right and above the top.
framex=$((switchx - 9 + 3)); framey=$((switchy - 16 - 50 + 20))
# The events reach the program in the order sent: the drag ends before the switch is
# clicked, and the switch is set before the lamp is clicked.
xdotool mousemove "$framex" "$framey" mousedown 1
for step in 1 2 3 4 5 6; do xdotool mousemove $((framex + step * 150)) $((framey - step * 40)); done
xdotool mouseup 1
xdotool mousemove $((switchx + 4)) $((switchy + 4)) click 1
xdotool mousemove $((lampx + 4)) $((lampy + 4)) click 1
timeout "$NAVO_PATIENCE" tail --pid="$pid" -f /dev/null || { kill "$pid"; fail "the guest did not end"; }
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

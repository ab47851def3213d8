# A TTY console window's page as a user reads it, for the test scripts that drive navo under
# openbox (sourced after openbox_frames.sh and window_keys.sh). The script sets `tty` (the
# window's id), `selection` (the program that prints the X primary selection) and `out` (its
# folder).
#   page            the page's text into $out/page.txt: a drag from its top-left to its
#                   bottom-right corner selects it
#   ends_with TEXT  the page ends with TEXT
#   wait_end TEXT   waits until the page ends with TEXT, or fails

page() {
  focus_on "$tty"
  xdotool mousemove --window "$tty" 3 24 mousedown 1 sleep 0.1 mousemove --window "$tty" 630 390 sleep 0.1 mouseup 1
  "$selection" 2> /dev/null | tr -d '\r' > "$out/page.txt" || true
}
ends_with() { page; [ "$(tail -c "${#1}" "$out/page.txt")" = "$1" ]; }
wait_end() { poll ends_with "$1" || fail "the page does not end with '$1': $(cat "$out/page.txt")"; }

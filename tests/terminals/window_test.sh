#!/usr/bin/env bash
# The CRT window as a user meets it, on a virtual X display: keys typed into the window
# reach the guest as their strings, and the six cursor shapes are painted (screenshots
# kept in the output folder). Run under xvfb-run:
#   window_test.sh NAVO-CPMRUN GUEST-FOLDER OUTPUT-FOLDER
set -euo pipefail
cpmrun="$1"; guests="$2"; out="$3"
mkdir -p "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../core/testkit/wait_until.sh"

# Pixels of one colour in an image.
count() {
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format "%[fx:round(mean*w*h)]" info:
}

# Whether the screen shows the colour $1; the screenshot stays in screen.png.
screen_shows() {
  import -window root "$out/screen.png"
  [ "$(count "$out/screen.png" "$1")" -gt 0 ]
}
bytes_in() { [ "$(stat -c %s "$1")" -ge "$2" ]; }

# Starts the keys guest on a CRT window of device 3 with extra options; waits for the
# window; leaves its process id in $pid.
start() {
  # Unbuffered, so the script sees each byte the guest prints as it prints it.
  stdbuf -o0 "$cpmrun" "$@" --crt 3 --window "$guests/crt_keys.com" > "$out/keys.out" 2> "$out/keys.err" &
  pid=$!
  wait_until find_windows --name "DEV3 - CRT" > "$out/windows.txt" || fail "no CRT window appeared"
  # Without a window manager the keyboard goes to the window under the pointer.
  xdotool mousemove 100 100
  # The window is up once the guest's text (grey 7F7F7F, the palette's colour 7) shows.
  wait_until screen_shows "#7F7F7F" || fail "the guest's text never showed"
}
# One key, then wait until the guest has printed what it sent: a key string or a key byte
# is replaced by the next key when the guest has not read it yet.
send() {
  local bytes="$1"; shift
  local before; before=$(stat -c %s "$out/keys.out")
  xdotool key "$@"
  wait_until bytes_in "$out/keys.out" $((before + bytes)) ||
    fail "key $* did not reach the guest ($(od -An -tx1 "$out/keys.out"))"
}
finish() {
  xdotool key q
  timeout "$NAVO_PATIENCE" tail --pid="$pid" -f /dev/null || { kill "$pid"; fail "the guest did not end"; }
  wait "$pid" || fail "navo-cpmrun ended with $?: $(cat "$out/keys.err")"
}

# Keys: F3 sends its built-in string, Ctrl+C its control code, Tab and Delete and Left
# their table strings, letters themselves.
start
send 4 F3
send 1 h
send 1 i
send 1 ctrl+c
send 1 Tab
send 1 Delete
send 1 Left
finish
expected="44 49 52 0d 68 69 03 09 7f 0c 71"
got=$(od -An -tx1 "$out/keys.out" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[ "$got" = "$expected" ] || fail "keys reached the guest as '$got', expected '$expected'"
echo "keys: $got"

# Cursor shapes 0 to 5 in the cursor colour (red): none, vertical line, horizontal line,
# box, caret, filled caret.
declare -a red
for t in 0 1 2 3 4 5; do
  start --setting CRT3/CursorType=$t
  mv "$out/screen.png" "$out/cursor$t.png"
  finish
  red[$t]=$(count "$out/cursor$t.png" "#FF0000")
  echo "cursor $t: ${red[$t]} red pixels"
done
[ "${red[0]}" -eq 0 ] || fail "cursor type 0 painted ${red[0]} cursor pixels"
for t in 1 2 3 4 5; do [ "${red[$t]}" -gt 0 ] || fail "cursor type $t painted nothing"; done
[ "${red[3]}" -gt "${red[1]}" ] && [ "${red[3]}" -gt "${red[2]}" ] || fail "the box is not larger than its sides"
[ "${red[5]}" -gt "${red[4]}" ] || fail "the filled caret is not larger than the caret"
[ "${red[1]}" -ne "${red[2]}" ] || fail "vertical and horizontal lines look alike"
echo "window test passed"

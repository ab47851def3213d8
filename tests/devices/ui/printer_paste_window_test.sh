#!/usr/bin/env bash
# Pasting into navo's printer page under openbox on a virtual X display, as a user pastes:
# Ctrl+V and Shift+Insert with nothing on the clipboard (no program owns it, as after a
# login) leave the page as it was and navo running; with text on the clipboard (held by
# another program) each puts the text at the caret, and Printer > Save as TXT ... writes the
# page with it; 5 MB pasted at once, in 80-column lines and in one line, leaves navo
# answering the window manager's pings within a second of its own processor time throughout
# (a loaded machine may keep navo waiting for a processor, which is no fault of its own),
# until the page saved as TXT holds it; navo
# then ends as a signal ends it (as File > Exit), its settings written.
# The page is read back through the X primary selection, which Ctrl+A sets. Run under
# xvfb-run:
#   printer_paste_window_test.sh NAVO X-SELECTION-TEXT X-WM-PING OUTPUT-FOLDER
set -euo pipefail
navo="$1"; selection="$2"; ping="$3"; out="$4"
rm -rf "$out"
mkdir -p "$out/home/.config/Navo"
# shellcheck source=../../core/testkit/openbox_frames.sh
. "$(dirname "$0")/../../core/testkit/openbox_frames.sh"
# shellcheck source=../../core/testkit/window_keys.sh
. "$(dirname "$0")/../../core/testkit/window_keys.sh"

export HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_DATA_HOME="$out/home/.local/share"
cd "$out"
start_openbox
cat > "$HOME/.config/Navo/Navo.ini" << EOT
[Devices]
ConsoleType3=4
EOT
"$navo" > navo.out 2> navo.err &
pid=$!
holder=""
pinger=""
trap 'kill "$pid" "$openbox_pid" $holder $pinger 2>/dev/null || true' EXIT

main=$(wait_window "^Emulator - Ready") || fail "the main window did not appear ($(cat navo.err))"
lpt=$(wait_window "DEV3 - LPT") || fail "no printer window for device 3"

running() {
  kill -0 "$pid" 2> /dev/null && return 0
  local status=0
  wait "$pid" || status=$?
  fail "navo ended with $status after $1 ($(tail -3 navo.err))"
}
# Whether the page holds exactly $1 (see field_holds); Ctrl+End then takes the caret to its
# end with nothing selected.
page_is() {
  field_holds "$lpt" "$1" || return 1
  keys_to "$lpt" ctrl+End
}
check_page() {
  poll page_is "$1" && return 0
  keys_to "$lpt" ctrl+a
  fail "$2: the page holds '$("$selection" 2> /dev/null || true)', not '$1'"
}

! "$selection" --clipboard > /dev/null || fail "the clipboard of a new display holds text"
focus_on "$lpt"
xdotool mousemove --window "$lpt" 200 150 click 1
keys_to "$lpt" ctrl+v shift+Insert a
check_page "a" "Ctrl+V, Shift+Insert with nothing on the clipboard, then a"
running "Ctrl+V and Shift+Insert with nothing on the clipboard"

"$selection" --hold " pasted" &
holder=$!
clipboard_holds() { [ "$("$selection" --clipboard 2> /dev/null || true)" = "$1" ]; }
poll clipboard_holds " pasted" || fail "no text on the clipboard"
keys_to "$lpt" ctrl+v
check_page "a pasted" "Ctrl+V with text on the clipboard"
keys_to "$lpt" shift+Insert
check_page "a pasted pasted" "Shift+Insert with text on the clipboard"
running "Ctrl+V and Shift+Insert with text on the clipboard"

# Printer > Save as TXT ...: the menu's title has no letter to type, so a click opens it.
menu_click "$lpt" 20 10 Down Down Return
dialog=$(wait_window "^Save .*File") || fail "Printer > Save as TXT ... opened no file dialog"
enter_text "$dialog" "$out/page.txt"
saved() { [ "$(cat "$out/page.txt" 2> /dev/null)" = "a pasted pasted" ]; }
poll saved || fail "the saved page holds '$(cat "$out/page.txt" 2> /dev/null)'"
import -window root "$out/printer_paste.png"

# 5 MB at once into the emptied page, navo pinged from before Ctrl+V until the page is saved
# with all of it (the text goes in as navo goes on answering, so a page saved too soon holds
# only its beginning and is saved again): the saved text, its CR LF line ends as LF, is the
# text pasted.
saves=0
paste_large() {
  local text="$1" what="$2"
  kill "$holder"
  wait "$holder" 2> /dev/null || true
  "$selection" --hold-file "$text" &
  holder=$!
  clipboard_large() { [ "$("$selection" --clipboard 2> /dev/null | wc -c)" -eq "$(wc -c < "$text")" ]; }
  poll clipboard_large || fail "$what: the text is not on the clipboard"
  keys_to "$lpt" ctrl+a Delete
  rm -f "$out/pinged"
  "$ping" "$lpt" 1000 "$out/pinged" "$pid" > "$out/ping.out" &
  pinger=$!
  keys_to "$lpt" ctrl+v
  save_large() {
    saves=$((saves + 1))
    menu_click "$lpt" 20 10 Down Down Return
    dialog=$(wait_window "^Save .*File") || fail "$what: Printer > Save as TXT ... opened no file dialog"
    enter_text "$dialog" "$out/large-page-$saves.txt"
    poll test -f "$out/large-page-$saves.txt" || fail "$what: the page was not saved"
    tr -d '\r' < "$out/large-page-$saves.txt" | cmp -s - "$text"
  }
  poll save_large || fail "$what: the page saved holds $(wc -c < "$out/large-page-$saves.txt") bytes"
  touch "$out/pinged"
  wait "$pinger" || fail "$what: navo stopped answering: $(cat "$out/ping.out")"
  pinger=""
  echo "$what: $(cat "$out/ping.out")"
}
head -c 5000000 < <(yes "$(printf 'L%.0s' $(seq 79))") > "$out/lines.txt"
paste_large "$out/lines.txt" "5 MB of 80-column lines" > "$out/large.out"
head -c 5000000 < /dev/zero | tr '\0' B > "$out/line.txt"
paste_large "$out/line.txt" "5 MB in one line" >> "$out/large.out"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
((status == 0)) || fail "navo ended with $status ($(tail -3 navo.err))"
grep -q '^\[LPT3\]' "$HOME/.config/Navo/Navo.ini" && grep -q '^OnInput=' "$HOME/.config/Navo/Navo.ini" ||
  fail "navo ended without writing the printer's settings: $(cat "$HOME/.config/Navo/Navo.ini")"
echo "the page after pasting with nothing and with text on the clipboard: '$(cat "$out/page.txt")'"
cat "$out/large.out"
echo "navo ended with 0"

#!/usr/bin/env bash
# navo-cpmrun --window under openbox on a virtual X display: SIGTERM, SIGINT and SIGHUP each
# end a run whose TTY window shows a modal dialog (Options > Font ...), as they end any run:
# the dialog dismissed, "interrupted by signal N" said, the end steps run (the printer page
# written), the exit code 128 + N. The guest has printed and waits for a console key on a
# standard input that stays open. The wait for the end only guards against a hang. Run under
# xvfb-run:
#   signal_dialog_window_test.sh NAVO-CPMRUN GUEST-FOLDER OUTPUT-FOLDER
set -euo pipefail
set -m  # the runs as jobs of their own, SIGINT not ignored as in a script's background
cpmrun="$1"; guests="$2"; out="$3"
rm -rf "$out"
mkdir -p "$out/home"
# shellcheck source=../core/testkit/openbox_frames.sh
. "$(dirname "$0")/../core/testkit/openbox_frames.sh"
# shellcheck source=../core/testkit/window_keys.sh
. "$(dirname "$0")/../core/testkit/window_keys.sh"

export HOME="$out/home"
cd "$out"
start_openbox
mkfifo input
exec 3<> input  # standard input that never sends and never ends

up_written() { [ "$(stat -c %s "$1/up.bin" 2> /dev/null || echo 0)" -eq 14 ]; }  # "hello device" CR LF
ended() { ! kill -0 "$pid" 2> /dev/null; }

for sig in TERM INT HUP; do
  run="$out/$sig"
  mkdir -p "$run"
  "$cpmrun" --tty 3 --window --printer 4="$run/page.txt" --upload "$run/up.bin" "$guests/print_then_wait.com" \
    < input > "$run/out.txt" 2> "$run/err.txt" &
  pid=$!
  tty=$(wait_window "DEV3 - TTY") || fail "SIG$sig: no TTY window for device 3 ($(cat "$run/err.txt"))"
  poll up_written "$run" || fail "SIG$sig: the guest did not print"
  menu_click "$tty" 72 10 Down Return
  wait_window "^Font$" > /dev/null || fail "SIG$sig: Options > Font ... opened no dialog"
  kill -"$sig" "$pid"
  wait_limit=30 poll ended || { kill -KILL "$pid"; fail "SIG$sig: still running 30 s after the signal"; }
  status=0
  wait "$pid" || status=$?
  number=$(kill -l "$sig")
  [ "$status" -eq $((128 + number)) ] || fail "SIG$sig: exit code $status, not $((128 + number)) ($(cat "$run/err.txt"))"
  grep -q "interrupted by signal $number " "$run/err.txt" || fail "SIG$sig: no signal line: $(cat "$run/err.txt")"
  grep -q "hello device" "$run/page.txt" || fail "SIG$sig: the printer page was not written"
  echo "SIG$sig: ended with $status, the page written"
done

#!/usr/bin/env bash
# Where navo's windows open under openbox, measured over many starts (not a CI test): the
# first boot with a fresh profile (tests/disks/ui/first_boot_window_test.sh) and the stored
# places, dialogs and number dialogs asked again (tests/mainwindow/window_places_test.sh),
# each STARTS times on 1366x768 and 1280x800 screens, the number dialogs ASKS times each.
# Prints one line per run and the counts; the output of a failed run stays in OUT.
#   bench/window_places_loop.sh [STARTS] [ASKS] [OUT]     (after ./test.sh has built navo)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
starts="${1:-20}"; asks="${2:-5}"; out="${3:-$root/build/window_places_loop}"
bin="$root/build/bin"
rm -rf "$out"; mkdir -p "$out"
export QT_QPA_PLATFORM=xcb
passed=0 failed=0 shows=0
for screen in 1366x768 1280x800; do
  for ((i = 1; i <= starts; i++)); do
    for kind in first_boot window_places; do
      dir="$out/$kind-$screen-$i"
      if [ "$kind" = first_boot ]; then
        run=("$root/tests/disks/ui/first_boot_window_test.sh" "$bin/navo" "$bin/navo_x_selection_text"
             "$root/build/tests/disks/cpm22.dsk" "$dir")
      else
        run=("$root/tests/mainwindow/window_places_test.sh" "$bin/navo" "$bin/navo_x_selection_text" "$dir" "$asks")
      fi
      # As the tests run (navo_add_window_test): an X server that never resets.
      if line=$(xvfb-run -a -s "-screen 0 ${screen}x24 -noreset" "${run[@]}" 2> "$out/$kind-$screen-$i.err" | tail -1); then
        passed=$((passed + 1))
        [ "$kind" = window_places ] && shows=$((shows + 3 * asks))
        rm -rf "$dir" "$out/$kind-$screen-$i.err"
        echo "pass $kind $screen #$i: $line"
      else
        failed=$((failed + 1))
        echo "FAIL $kind $screen #$i: $(tail -1 "$out/$kind-$screen-$i.err")"
      fi
    done
  done
done
echo "runs: $passed passed, $failed failed; number dialogs shown in passed runs: $shows"

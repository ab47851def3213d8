# Waiting in a test script for what the program under test does, as wait_until.h does for
# the test programs: a script waits on the condition it needs (a window shown or gone, a
# colour on the screen, bytes in a file), looking again and again, never for a fixed time
# that decides its result. The limit only ends a wait for something that never comes, so it
# is generous enough for a machine whose every core is busy.
#   source wait_until.sh
#   wait_until COMMAND [ARGUMENT]...   succeeds once COMMAND succeeds, fails at the limit
#   find_windows XDOTOOL-SEARCH-ARGS   the windows xdotool finds, one a line
#   visible_windows PID                the number of windows of the process on the screen
NAVO_PATIENCE="${NAVO_PATIENCE:-120}"

wait_until() {
  local end=$((SECONDS + NAVO_PATIENCE))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# xdotool's search (its arguments), asked again when a window it looked at went away
# meanwhile (an X error, as when a menu closes): the windows found, one a line; fails when
# none is.
find_windows() {
  local errors found=""
  errors=$(mktemp)
  for _ in $(seq 100); do
    found=$(xdotool search "$@" 2>"$errors") || true
    grep -q "X Error" "$errors" || break
  done
  rm -f "$errors"
  [ -n "$found" ] && printf '%s\n' "$found"
}

# Menus and list pop-ups are windows of their own: one opens, the count grows.
visible_windows() { find_windows --onlyvisible --pid "$1" | wc -l; }

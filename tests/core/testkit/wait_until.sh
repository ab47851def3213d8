# Waiting in a test script for what the program under test does, as wait_until.h does for
# the test programs: a script waits on the condition it needs (a window shown or gone, a
# colour on the screen, bytes in a file), looking again and again, never for a fixed time
# that decides its result. The limit only ends a wait for something that never comes, so it
# is generous enough for a machine whose every core is busy.
#   source wait_until.sh
#   wait_until COMMAND [ARGUMENT]...   succeeds once COMMAND succeeds, fails at the limit
#   visible_windows PID                the number of windows of the process on the screen
NAVO_PATIENCE="${NAVO_PATIENCE:-120}"

wait_until() {
  local end=$((SECONDS + NAVO_PATIENCE))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# Menus and list pop-ups are windows of their own: one opens, the count grows.
visible_windows() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

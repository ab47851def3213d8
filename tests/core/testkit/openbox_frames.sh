# Window frames under openbox on a virtual X display, for the test scripts that drive navo
# as a user does (sourced; DISPLAY set by xvfb-run). Every wait waits on what it needs (a
# window manager running, a window mapped and framed) up to a generous limit, polling.
#   start_openbox                  starts openbox for this display, ended when the script ends
#   wait_window NAME [EXCEPT-ID]   the id of a shown window whose name matches NAME (not
#                                  EXCEPT-ID), once openbox has framed it
#   wait_mapped NAME               the id of a shown window whose name matches NAME, framed
#                                  or not (where no window manager runs)
#   frame_of ID                    "x y width height" of the window's frame
#   on_screen ID                   whether the whole frame lies on the screen
#   check_on_screen ID WHAT        waits until the whole frame lies on the screen (the
#                                  program may place a window again once openbox tells its
#                                  frame), fails at the limit
#   check_transient ID OWNER WHAT  fails unless the window is transient for OWNER's window
#   fail MESSAGE                   says why on standard error with the windows shown then,
#                                  keeps a screenshot of the screen in $out/failed.png (the
#                                  script sets `out`), and ends the script with 1

# The limit of every wait, in seconds: generous for a machine whose every core is busy.
wait_limit=${NAVO_WAIT_LIMIT:-60}

fail() {
  echo "FAIL: $*" >&2
  echo "windows shown on $DISPLAY: $(xdotool search --onlyvisible --name . getwindowname %@ 2> /dev/null | tr '\n' '|')" >&2
  import -window root "$out/failed.png" 2>/dev/null || true
  exit 1
}

# Polls COMMAND... until it succeeds; false once the limit has passed.
poll() {
  local end=$((SECONDS + wait_limit))
  until "$@" 2>/dev/null; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

start_openbox() {
  openbox --sm-disable > "${out:-.}/openbox.log" 2>&1 &
  openbox_pid=$!
  trap 'kill "$openbox_pid" 2>/dev/null || true' EXIT
  poll wm_running || fail "openbox did not start"
}

# The frame openbox put around the window: its extents (left, right, top, bottom) and the
# window's place on the screen.
frame_of() {
  local extents x y w h
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r l r t b <<< "$extents"
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}
                                   /^  Width/ {print "w=" $2} /^  Height/ {print "h=" $2}')"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
framed() { viewable "$1" && frame_of "$1" > /dev/null; }

# A shown window named NAME other than EXCEPT-ID, once it is mapped and framed (by the
# predicate $3, framed unless told).
found_id=""
shown_named() {
  local id
  for id in $(xdotool search --onlyvisible --name "$1"); do
    [ "$id" != "${2:-}" ] && "${3:-framed}" "$id" && found_id=$id && return 0
  done
  return 1
}
wait_window() {
  found_id=""
  poll shown_named "$1" "${2:-}" || return 1
  echo "$found_id"
}
wait_mapped() {
  found_id=""
  poll shown_named "$1" "" viewable || return 1
  echo "$found_id"
}

on_screen() {
  local x y w h sw sh
  read -r x y w h < <(frame_of "$1") || return 1
  read -r sw sh < <(xdotool getdisplaygeometry)
  ((x >= 0 && y >= 0 && x + w <= sw && y + h <= sh))
}
check_on_screen() {
  poll on_screen "$1" && return 0
  local frame
  frame=$(frame_of "$1") || fail "$2 has no frame"
  fail "$2's frame $frame (x y width height) is not wholly on the $(xdotool getdisplaygeometry | tr ' ' x) screen"
}

check_transient() {
  local owner
  owner=$(xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
  [ -n "$owner" ] && (($(printf '%d' "$owner") == $2)) || fail "$3 is not transient for its owner ($owner, not $2)"
}

# Keys a test script sends to navo's windows, menus and dialogs under openbox, each once
# what it is meant for shows and holds the input focus (sourced after openbox_frames.sh): on
# a busy machine a key sent sooner may reach a window that is not yet the one meant, or a
# menu that has not opened yet.
#   focus_on ID                    asks the window manager to activate window ID and waits
#                                  until it holds the input focus
#   keys_to ID KEY...              sends the KEYs to window ID (a window or a dialog found
#                                  shown) once it holds the focus
#   type_to ID TEXT                types TEXT into window ID once it holds the focus
#   enter_text ID TEXT             types TEXT into the field of window ID that holds the
#                                  keyboard (a dialog's name or number box), waits until the
#                                  field holds TEXT, typing it again while it does not, then
#                                  presses Return; needs `selection` (the program that
#                                  prints and clears the X primary selection)
#   menu_keys ID KEY [ITEM]...     opens a menu of window ID by its KEY (alt+letter) once ID
#                                  holds the focus and sends the ITEM keys once the menu
#                                  shows (a Right that opens a submenu: once it shows)
#   menu_click ID X Y [ITEM]...    the same for a menu opened by a click at X,Y in window ID
#   open_debug_console MAIN W H    opens navo's Tools > Debug Console ... from the main window
#                                  MAIN, sizes it W by H, clicks into its screen; its id in
#                                  $console
#   console_text                   the console's screen, selected from its end to its start,
#                                  read through the X primary selection (needs `selection`)

focused() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ]; }
# Asked again at each look: the window manager may have given the focus to a window that
# showed meanwhile.
activated() {
  focused "$1" && return 0
  xdotool windowactivate "$1" 2> /dev/null
  focused "$1"
}
focus_on() { poll activated "$1" || fail "window $1 ($(xdotool getwindowname "$1")) did not take the focus"; }

keys_to() {
  focus_on "$1"
  xdotool key "${@:2}"
}
type_to() {
  focus_on "$1"
  xdotool type --delay 5 "$2"
}

# Whether the X primary selection holds exactly $1; it is left empty (no owner), so a text
# selected earlier anywhere, the same path in another dialog too, is never taken for one
# selected since.
selected_is() { [ "$("$selection" --take 2> /dev/null || true)" = "$1" ]; }
# Whether the field of window $1 that holds the keyboard holds exactly $2: Ctrl+A selects its
# text, which becomes the primary selection.
field_holds() {
  keys_to "$1" ctrl+a
  selected_is "$2"
}
# A window can hold the window manager's focus before its field takes keys (a dialog just
# shown on a busy machine), and the keys typed then are lost. The whole field is selected
# before each typing, so a second one replaces what the first left, whatever reached it.
enter_text() {
  local id="$1" text="$2" try
  for try in 1 2 3 4 5; do
    focus_on "$id"
    xdotool key ctrl+a type --delay 5 "$text"
    xdotool key ctrl+a
    if selected_is "$text" || wait_limit=$((wait_limit / 4)) poll field_holds "$id" "$text"; then
      xdotool key End Return
      return 0
    fi
  done
  fail "the field of window $id ($(xdotool getwindowname "$id")) does not hold '$text' after typing it $try times"
}

# The number of menus shown now of the program of window $1: its pop-up windows, which the
# window manager does not frame (override-redirect), other than tooltips (Qt names a menu's
# window type only the first time it shows, a tooltip's every time); fails where a window
# looked at went away meanwhile (an X error, as when a menu closes), so that a count is
# never short.
menus_shown=0
count_menus() {
  local pid errors id found=0
  pid=$(xdotool getwindowpid "$1") || return 1
  errors=$(mktemp)
  for id in $(xdotool search --onlyvisible --pid "$pid" 2> "$errors"); do
    xwininfo -id "$id" 2>> "$errors" | grep -q 'Override Redirect State: yes' &&
      ! xprop -id "$id" _NET_WM_WINDOW_TYPE 2>> "$errors" | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && found=$((found + 1))
  done
  local gone=0
  grep -q "X Error" "$errors" && gone=1
  rm -f "$errors"
  ((gone == 0)) && menus_shown=$found
}
# Window $1 holds the focus and at least $2 of its menus show (a menu holds the keyboard
# while the focus stays on its window).
menus_open() { focused "$1" && count_menus "$1" && ((menus_shown >= $2)); }
no_menu() { count_menus "$1" && ((menus_shown == 0)); }

# Sends the ITEM keys to the menu of window $1 shown with $2 menus open (a submenu counts
# one more), each Right once the submenu it opens shows.
menu_items() {
  local id="$1" depth="$2" key
  shift 2
  for key; do
    xdotool key "$key"
    if [ "$key" = Right ]; then
      depth=$((depth + 1))
      poll menus_open "$id" "$depth" || fail "Right opened no submenu in window $id"
    fi
  done
}

menu_keys() {
  local id="$1" key="$2"
  shift 2
  poll no_menu "$id" || fail "a menu of window $id stayed open"
  focus_on "$id"
  xdotool key "$key"
  poll menus_open "$id" 1 || fail "$key opened no menu in window $id ($(xdotool getwindowname "$id"))"
  menu_items "$id" 1 "$@"
}

menu_click() {
  local id="$1" x="$2" y="$3"
  shift 3
  poll no_menu "$id" || fail "a menu of window $id stayed open"
  focus_on "$id"
  xdotool mousemove --window "$id" "$x" "$y" click 1
  poll menus_open "$id" 1 || fail "a click at $x,$y opened no menu in window $id ($(xdotool getwindowname "$id"))"
  menu_items "$id" 1 "$@"
}

open_debug_console() {
  menu_keys "$1" alt+t Down Down Down Down Return
  console=$(wait_window "Debug Console") || fail "Tools > Debug Console ... opened no console"
  xdotool windowsize "$console" "$2" "$3"
  focus_on "$console"
  xdotool mousemove --window "$console" 200 200 click 1
}
console_text() {
  keys_to "$console" ctrl+End ctrl+shift+Home
  "$selection" --take
}

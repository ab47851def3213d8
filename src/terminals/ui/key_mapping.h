// A Qt key event as the terminals' key and character steps take it: the window system's
// virtual key number (Page Up 33 ... Down 40, Insert 45, Delete 46, F1 112 ... F12 123,
// letters 65 to 90), the modifier index (1 Shift, 2 Ctrl, 4 Alt) and, for a key that
// produces a character, its byte through the character table.
#pragma once

class QKeyEvent;

namespace navo {

// The virtual key number; a key the table has no number for gives 0 (it has no string).
int VirtualKeyOf(const QKeyEvent& event);
int ModifierIndexOf(const QKeyEvent& event);
// The byte the key produces, or -1 for a key that produces none: function keys,
// navigation keys, Insert and Delete never do (X11 gives Delete a text), modifier keys
// alone neither; Backtab produces the tab character.
int CharacterOf(const QKeyEvent& event);

}  // namespace navo

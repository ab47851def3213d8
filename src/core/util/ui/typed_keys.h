// Key presses as a desktop's window system delivers them. A key event may carry a text that
// types nothing: on X, Delete (Shift+Delete, Ctrl+Delete too) comes with DEL (7Fh), Ctrl and a
// letter with that letter's control character, Ctrl+8 with DEL and Ctrl+2 with NUL, Enter,
// Tab, BackSpace and Escape with their control characters; the keypad's keys give their
// digits only with Num Lock on (without it they are Insert, Delete, Home, End, the arrows,
// Page Up and Down and Clear, with no text); a character of AltGr comes with none of Ctrl,
// Alt and Meta on X and as Ctrl+Alt on other platforms. And before each Ctrl or Shift
// combination X delivers a press of Ctrl or Shift alone, which edits nothing.
#pragma once

#include <QString>

class QKeyEvent;

namespace navo {

// Whether `key` (a Qt::Key) only changes what other keys do or type: Shift, Ctrl, Alt, Meta,
// AltGr, Super, Hyper, the mode switch and the three locks. Its press alone edits nothing.
bool IsModifierKey(int key);

// The character a key press types, as text (one character, or a surrogate pair): the key's
// text when it is a printable character and no Ctrl, Alt or Meta is held, AltGr reported as
// Ctrl+Alt allowed; empty for every other key, those whose text is a control character
// (Delete's DEL, Enter, Tab, BackSpace, Escape, Ctrl and a letter) among them.
QString TypedCharacter(const QKeyEvent& event);

}  // namespace navo

// Key presses as a desktop's window system delivers them. A key event may carry a text that
// types nothing: on X, Delete (Shift+Delete, Ctrl+Delete too) comes with DEL (7Fh), Ctrl and a
// letter with that letter's control character, Ctrl+8 with DEL and Ctrl+2 with NUL, Enter,
// Tab, BackSpace and Escape with their control characters; the keypad's keys give their
// digits only with Num Lock on (without it they are Insert, Delete, Home, End, the arrows,
// Page Up and Down and Clear, with no text); a character of AltGr comes with none of Ctrl,
// Alt and Meta on X and as Ctrl+Alt on other platforms. And before each Ctrl or Shift
// combination X delivers a press of Ctrl or Shift alone, which edits nothing.
//
// A character the desktop composes (a dead key then a letter: ^ then e gives ê; a Compose
// key sequence; an input method's) comes as no key press at all: the input method takes the
// keys and hands the focused control the character as the commit string of an input-method
// event, maybe after preedit events that show what is being composed. A control that takes
// typed keys takes that text as the keys that type it (TypeComposedText).
#pragma once

#include <QString>
#include <functional>

class QInputMethodEvent;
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

// Hands `type`, in order, the key presses that type the text an input method commits: one
// for each printable character of the commit string (a surrogate pair one), each a press of
// no particular key with no modifier, the character its text, as TypedCharacter takes it.
// None for a preedit alone (a dead key pressed, its letter not yet), which types nothing,
// nor for an event that asks to replace text around the caret.
void TypeComposedText(const QInputMethodEvent& event, const std::function<void(QKeyEvent*)>& type);

}  // namespace navo

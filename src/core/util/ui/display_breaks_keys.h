// The keys of a text control whose long lines show as several paragraphs (display_breaks.h).
// A display break shows as a line end but holds no character, so the keys that move over or
// delete characters act on the line as it is, not on its paragraphs: Left and Right (with
// Shift too) step over a break together with the character beyond it; Delete, BackSpace,
// Ctrl+Delete, Ctrl+BackSpace and the delete to the line's end remove what they remove in a
// line shown whole, the breaks they cross leaving no character behind; Enter ends the line
// with a paragraph separator that is no display break. Every other key is the control's own.
#pragma once

#include <QTextCursor>

#include "core/util/ui/display_breaks.h"

class QKeyEvent;

namespace navo {

// Before a Left or Right key press (Shift too) moves `caret`: puts it over a display break
// the press would stop at, so that the press moves over the character beyond as well. True
// when it moved the caret.
bool StepOverDisplayBreak(const QKeyEvent* event, const DisplayBreaks& breaks, QTextCursor& caret);
// Makes the edit `event` asks for at `caret` where display breaks change what it does (a
// deletion in a line shown as several paragraphs, a line end), leaving
// the caret where the control's own edit would. False, having done nothing, for every other
// key and place: the control makes the edit itself.
bool EditAcrossDisplayBreaks(const QKeyEvent* event, QTextCursor& caret);

}  // namespace navo

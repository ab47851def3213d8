// The keys of a text control whose long lines show as several paragraphs (display_breaks.h).
// A display break shows as a line end but holds no character, so the keys that move over or
// delete characters act on the line as it is, not on its paragraphs: Left and Right (with
// Shift too) step over a break together with the character beyond it; Delete, BackSpace,
// Ctrl+Delete, Ctrl+BackSpace and the delete to the line's end remove what they remove in a
// line shown whole, the breaks they cross leaving no character behind; Enter and Shift+Enter
// end the line with a paragraph separator that is no display break. Delete and BackSpace
// are taken in every line, so that a run of them makes the same undo steps wherever it is,
// those Qt's own control makes in a text given to it at once (DeletionRun). Every other key
// is the control's own.
#pragma once

#include <QTextCursor>

#include "core/util/ui/display_breaks.h"

class QKeyEvent;
class QTextDocument;

namespace navo {

// The presses of Delete and BackSpace made one after another at a caret, nothing else
// editing the document between them, and the undo step the next may join: the characters
// they remove are one step as long as each is next to those removed before it in the
// text as it was before the presses (a line end removed between parts them), as Qt's own
// control makes them in a document given its text at once.
struct DeletionRun {
    const QTextDocument* Document = nullptr;
    int Revision = -1;  // the document's, after the last press
    int Caret = -1;     // where the last press left the caret
    // Whether the character before the caret (BackSpace's, [0]) and that after it (Delete's,
    // [1]) join the undo step of the last press.
    bool Joins[2] = {false, false};
    bool Removed = false;  // the presses have removed something at the caret
};

// Before a Left or Right key press (Shift too) moves `caret`: puts it over a display break
// the press would stop at, so that the press moves over the character beyond as well. True
// when it moved the caret.
bool StepOverDisplayBreak(const QKeyEvent* event, const DisplayBreaks& breaks, QTextCursor& caret);
// Makes the edit `event` asks for at `caret` where the control's own would differ (a
// deletion in a line shown as several paragraphs, Delete and BackSpace anywhere, a line
// end), leaving the caret where the control's own edit would; `run` is the control's, kept
// from press to press. False, having done nothing, for every other key and place: the
// control makes the edit itself.
bool EditByKey(const QKeyEvent* event, QTextCursor& caret, DeletionRun& run);

}  // namespace navo

// One-line fields take one line of what is pasted or dropped on them. A text copied from a
// line comes with its line end, and Qt's line edit keeps it: a file name that ends in CR LF
// (a file the user never named is written, one that exists is "not found"), a number that
// no parser takes. Every line edit of a program (its own fields, those of its editable combo
// boxes, of Qt's file dialog and of its input boxes) takes OneLine of the text, whichever
// way it comes: Ctrl+V, Shift+Insert, the context menu's Paste, the middle button's paste
// of the X selection, a drop. One event filter of the application does it, so no field is
// left out; a text without line ends goes in as Qt puts it. A dropped text is read from the
// drop once (from another program, each reading fetches it anew).
#pragma once

#include <QString>

namespace navo {

// The text a one-line field takes of `text`: the line ends (CR, LF, U+2028, U+2029) at its
// ends left out, then its first line.
QString OneLine(const QString& text);

// Puts the filter on the application (once; the application must exist).
void KeepFieldsToOneLine();

}  // namespace navo

// What leaves a text control whose long lines show as several paragraphs (display_breaks.h),
// and how its caret moves over a display break. Copy, Cut, a drag and the X selection all
// take the selection from createMimeDataFromSelection, as a CopiedPiece taken at once and
// cheaply (a selection changes many times as it is made, and the X selection takes each);
// its texts, the display breaks left out, are made only when a reader first asks: the plain
// text with the paragraphs' ends as LF and every other character as it is (a no-break space
// stays one), and for a rich control HTML and an OpenDocument text with the formats. The
// keys of such a control are in display_breaks_keys.h.
#pragma once

#include <QString>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <vector>

#include "core/util/ui/display_breaks.h"
#include "core/util/ui/display_breaks_keys.h"

class QMimeData;

namespace navo {

// A selection as it leaves a control.
struct CopiedPiece {
    QString Raw;                   // its characters, paragraph ends U+2029 (a plain piece)
    QTextDocumentFragment Rich;    // its characters with their formats (a rich piece)
    std::vector<int> Breaks;       // the display breaks among them, ascending
    bool Empty() const { return Raw.isEmpty() && Rich.isEmpty(); }
    // The text, its line ends LF, every other character as it is.
    QString PlainText() const;
    // The rich text, its line ends as paragraphs.
    QTextDocumentFragment Joined() const;
};

// `selection`'s piece; `breaks` (none for a document without display breaks) are its
// document's.
CopiedPiece PieceOf(const QTextCursor& selection, const DisplayBreaks* breaks, bool rich);
// New mime data offering `selection`'s piece, each format made when first asked for.
QMimeData* SelectionMimeData(const QTextCursor& selection, const DisplayBreaks* breaks, bool rich);

}  // namespace navo

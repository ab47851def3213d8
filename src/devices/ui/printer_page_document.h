// The printer window's rich-text copy of its page. Sync brings the document up to the page
// by what changed since the last time (the text after the point where they part is
// replaced, usually nothing, and the new text appended), so a long page costs only its new
// characters; the user's edits in the text control (typing, cut, paste, delete, a font put
// on the selection) go back into the page at once, which stays the one the files are
// written from. The page holds no CR or LF, so its characters map one to one onto the
// document's, but for the display breaks: a text control lays a paragraph out whole, and a
// paragraph without a blank costs it time growing with the square of its length, so a page
// line longer than DisplayBreaks::kShownLine goes into the document (through Sync or Insert) as several
// paragraphs, the breaks between them the document's alone (display_breaks.h). An edit that
// removes a display break joins the paragraphs and leaves the page as it was; what leaves
// the control leaves the breaks out (display_breaks_copy.h).
#pragma once

#include <QTextCharFormat>
#include <QTextDocument>

#include "core/util/ui/display_breaks.h"
#include "devices/printer_page.h"

namespace navo {

// A page format as the text control shows it, and back; the way back keeps what the page
// holds of a format.
QTextCharFormat CharFormatOf(const PrinterCharFormat& format);
PrinterCharFormat PrinterFormatOf(const QTextCharFormat& format);

// The property of a character format that holds its raise (positive) or drop (negative)
// from the baseline in twips.
inline constexpr int kCharOffsetTwipsProperty = QTextFormat::UserProperty + 1;

class PrinterPageDocument {
public:
    explicit PrinterPageDocument(PrinterPage& page);
    PrinterPageDocument(const PrinterPageDocument&) = delete;
    PrinterPageDocument& operator=(const PrinterPageDocument&) = delete;

    QTextDocument& Document() { return doc_; }
    const DisplayBreaks& Breaks() const { return breaks_; }
    void Sync();
    // Puts `text` (LF, CR LF, CR, U+2028 or U+2029 ending a line) at `at` in place of its
    // selection, as QTextCursor::insertText does, in the cursor's format; the page takes it.
    void Insert(QTextCursor& at, const QString& text);

private:
    // A user's edit of the document: the page takes the change.
    void TakeEdit(const DisplayBreaks::Change& change);
    // Appends `count` characters of the document from `from` on, with their formats.
    void AppendFromDocument(PrinterPage& to, int from, int count) const;

    PrinterPage& page_;
    QTextDocument doc_;
    DisplayBreaks breaks_{doc_};
    bool syncing_ = false;
};

}  // namespace navo

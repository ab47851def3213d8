// The printer window's rich-text copy of its page. Sync brings the document up to the page
// by what changed since the last time (the text after the point where they part is
// replaced, usually nothing, and the new text appended), so a long page costs only its new
// characters; the user's edits in the text control (typing, cut, paste, delete, a font put
// on the selection) go back into the page at once, which stays the one the files are
// written from. The page holds no CR or LF, so its characters map one to one onto the
// document's.
#pragma once

#include <QTextCharFormat>
#include <QTextDocument>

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
    void Sync();

private:
    // The document changed at `position` (a user's edit): the page takes the change.
    void TakeEdit(int position, int removed, int added);
    // Appends `count` characters of the document from `from` on, with their formats.
    void AppendFromDocument(PrinterPage& to, int from, int count) const;

    PrinterPage& page_;
    QTextDocument doc_;
    int length_ = 0;  // the document's characters as the page last knew them
    bool syncing_ = false;
};

}  // namespace navo

// The printer window's rich-text copy of its page. Sync brings the document up to the page
// by what changed since the last time (the text after the point where they part is
// replaced, usually nothing, and the new text appended), so a long page costs only its new
// characters; the user's edits in the text control (typing, cut, paste, delete, a font put
// on the selection) go back into the page at once, which stays the one the files are
// written from. The page holds no CR or LF, so its characters map one to one onto the
// document's, but for the display breaks: a text control lays a paragraph out whole, and a
// paragraph without a blank costs it time growing with the square of its length, so a page
// line longer than kShownLine goes into the document (through Sync or Insert) as several
// paragraphs, the breaks between them the document's alone. An edit that removes a display
// break joins the paragraphs and leaves the page as it was; what leaves the control (a copy,
// a cut, a drag, the X selection) is taken as a Piece, whose texts leave the breaks out.
#pragma once

#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <vector>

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

    // The longest a page line's paragraph grows as Sync or Insert puts text in it.
    static constexpr int kShownLine = 4096;

    QTextDocument& Document() { return doc_; }
    void Sync();
    // Puts `text` (LF, CR LF or U+2029 ending a line) at `at` in place of its selection, as
    // QTextCursor::insertText does, in the cursor's format; the page takes it.
    void Insert(QTextCursor& at, const QString& text);
    // A stretch of the document as it leaves the control: its characters with their formats
    // and where the display breaks among them are. It is taken at once and cheaply (a
    // selection changes many times as it is made); the page's text, without the breaks, is
    // made from it only when a reader asks.
    struct Piece {
        QTextDocumentFragment Shown;
        std::vector<int> Breaks;  // positions in Shown, ascending
        // The page's text there, its line ends as LF, every other character as it is.
        QString PlainText() const;
        // The page's text there with its formats, its line ends as paragraphs.
        QTextDocumentFragment Joined() const;
    };
    // The document from `from` to `to`.
    Piece PieceOf(int from, int to);
    // Whether the document's character at `position` is a display break.
    bool DisplayBreakAt(int position) const { return std::binary_search(breaks_.begin(), breaks_.end(), position); }

private:
    // The document changed at `position` (a user's edit): the page takes the change.
    void TakeEdit(int position, int removed, int added);
    // Appends `count` characters of the document from `from` on, with their formats.
    void AppendFromDocument(PrinterPage& to, int from, int count) const;
    // Inserts `text` at `at` in `format` (the cursor's own for none), a display break
    // wherever the paragraph would grow longer than kShownLine before the cursor.
    void Put(QTextCursor& at, QStringView text, const QTextCharFormat* format);
    // A page position's place in the document (before a display break there), and back.
    int DocumentPosition(std::size_t page) const;
    std::size_t PagePosition(int position) const;

    PrinterPage& page_;
    QTextDocument doc_;
    int length_ = 0;  // the document's characters as the page last knew them
    std::vector<int> breaks_;  // the display breaks' document positions, ascending
    std::vector<int> put_;     // those that Put made in the edit going on
    bool syncing_ = false;
    bool inserting_ = false;
};

}  // namespace navo

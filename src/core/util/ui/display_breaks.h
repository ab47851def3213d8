// Long lines in a text control's document. A text control lays a paragraph out whole, and
// one without a blank costs it time growing with the square of its length, so a line longer
// than kShownLine goes into the document (through Put) as several paragraphs: the breaks
// between them (display breaks) are kept here, followed through every edit of the document
// (the text around them moves them; an edit that removes one joins its paragraphs), and the
// text read back (Text) leaves them out. A display break that an undo or redo puts back is
// the document's own line end from then on.
#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace navo {

class DisplayBreaks {
public:
    // The longest a paragraph grows as Put puts text in it.
    static constexpr int kShownLine = 4096;

    // Follows `doc`'s edits from now on; the document holds no display break yet.
    explicit DisplayBreaks(QTextDocument& doc);
    ~DisplayBreaks();
    DisplayBreaks(const DisplayBreaks&) = delete;
    DisplayBreaks& operator=(const DisplayBreaks&) = delete;

    const QTextDocument& Document() const { return doc_; }
    // Puts `text` (LF, CR LF, CR or U+2029 ending a line) at `at` in place of its selection,
    // moving the cursor past it, in `format` (the cursor's own for none), as one edit; a
    // display break goes in wherever the paragraph would grow longer than kShownLine before
    // the cursor.
    void Put(QTextCursor& at, QStringView text, const QTextCharFormat* format = nullptr);
    // The document's text from `from` to `to`, its line ends LF, the display breaks left out.
    QString Text(int from, int to) const;
    // Whether a display break lies from `from` up to `to`.
    bool Within(int from, int to) const;
    // A position in the text without the display breaks as a document position (before a
    // display break there), and back.
    int Shown(int position) const;
    int Unshown(int documentPosition) const;

private:
    // The document changed at `position`.
    void Edited(int position, int removed, int added);

    QTextDocument& doc_;
    QMetaObject::Connection watch_;
    std::vector<int> breaks_;  // the display breaks' document positions, ascending
    std::vector<int> put_;     // those Put made that the document has not told yet
    int length_ = 0;           // the document's characters as last told
    bool putting_ = false;
};

}  // namespace navo

// Long lines in a text control's document. A text control lays a paragraph out whole, and
// one without a blank costs it time growing with the square of its length, so a line longer
// than kShownLine goes into the document (through Put) as several paragraphs. The breaks
// between them (display breaks) are no characters of the text: each is marked in the
// document itself, by a property of the character format of its paragraph separator, so
// that whatever edits the document (a key, a drop inside Qt's own edit block, undo and redo,
// paragraphs joined by a deletion) carries each mark with its own separator, and the breaks
// are read back from the document after each edit rather than guessed from the edit's
// extent. Only a new separator needs care: Qt gives it the character format at the cursor,
// which after a break may be the break's own, so a line end goes in through Put or
// PutLineEnd (display_breaks_keys.h takes Enter and Shift+Enter there) with the mark taken
// off. The text without the display breaks (the shown text) is what the control holds;
// display_breaks_copy.h gives it to whatever leaves the control.
#pragma once

#include <QMetaObject>
#include <QStringView>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <utility>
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

    // An edit of the document as the display breaks followed it: where it was in the
    // document, and where in the shown text as it was before the edit.
    struct Change {
        int Position = 0, Removed = 0, Added = 0;      // document characters
        int ShownPosition = 0, ShownRemoved = 0;       // shown characters before the edit
        int ShownLength = 0;                           // the shown text's length before it
    };
    // Told of each edit of the document once the display breaks have followed it.
    void OnChange(std::function<void(const Change&)> changed) { changed_ = std::move(changed); }

    // Puts `text` (LF, CR LF, CR, U+2028 or U+2029 ending a line) at `at` in place of its
    // selection, moving the cursor past it, in `format` (the cursor's own for none), as one
    // edit; a display break goes in wherever the paragraph would grow longer than kShownLine
    // before the cursor.
    static void Put(QTextCursor& at, QStringView text, const QTextCharFormat* format = nullptr);
    // Puts a line end of the text at `at` in place of its selection, as Enter and Shift+Enter
    // do.
    static void PutLineEnd(QTextCursor& at);
    // Whether `block` follows a display break (it continues the line of the block before).
    static bool Continues(const QTextBlock& block);

    // Whether the document's character at `position` is a display break.
    bool At(int position) const;
    // The display breaks from `from` up to `to`, counted from `from`.
    std::vector<int> Between(int from, int to) const;
    // A position in the shown text as a document position (before a display break there),
    // and back.
    int Shown(int position) const;
    int Unshown(int documentPosition) const;
    // The shown text's length as the document last told it.
    int ShownLength() const { return length_ - static_cast<int>(breaks_.size()); }

private:
    // The document changed at `position`.
    void Edited(int position, int removed, int added);

    QTextDocument& doc_;
    QMetaObject::Connection watch_;
    std::function<void(const Change&)> changed_;
    std::vector<int> breaks_;  // the display breaks' document positions, ascending
    int length_ = 0;           // the document's characters as last told
};

}  // namespace navo

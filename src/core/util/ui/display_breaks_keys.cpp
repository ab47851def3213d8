#include "core/util/ui/display_breaks_keys.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace navo {

namespace {

// A line of the document shown as one or more paragraphs: its text without the display
// breaks, and the paragraphs' starts in the document and in that text.
struct ShownLine {
    QString Text;
    std::vector<int> Starts;      // document positions of the paragraphs
    std::vector<int> Offsets;     // the same places in Text
    int Paragraphs() const { return static_cast<int>(Starts.size()); }

    // The place in Text of document position `position` inside the line.
    int OffsetOf(int position) const {
        const auto it = std::upper_bound(Starts.begin(), Starts.end(), position) - 1;
        return Offsets[it - Starts.begin()] + position - *it;
    }
    // The document position of `offset` in Text: at a display break, after it when `after`.
    // The line's end is after every break before it (its last paragraphs may be empty, cut
    // back to a break): nothing of the line follows there, and a line end after it is next.
    int PositionOf(int offset, bool after) const {
        auto it = std::upper_bound(Offsets.begin(), Offsets.end(), offset) - 1;
        if (!after && offset < Text.size() && *it == offset && it != Offsets.begin()) --it;
        return Starts[it - Offsets.begin()] + offset - *it;
    }
    int End() const { return PositionOf(static_cast<int>(Text.size()), true); }
};

ShownLine LineAround(const QTextBlock& at) {
    QTextBlock first = at;
    while (DisplayBreaks::Continues(first)) first = first.previous();
    ShownLine line;
    for (QTextBlock b = first; b.isValid() && (b == first || DisplayBreaks::Continues(b)); b = b.next()) {
        line.Starts.push_back(b.position());
        line.Offsets.push_back(static_cast<int>(line.Text.size()));
        line.Text += b.text();
    }
    return line;
}

// The cursor position after or before `offset` in `text`, as the control moves by a
// character (a grapheme) or a word. Characters are found in a stretch around the offset,
// words in the whole line, as the control's own layout of the line would.
int NextPosition(const QString& text, int offset, QTextLayout::CursorMode mode) {
    constexpr int kAround = 64;
    const int from = mode == QTextLayout::SkipCharacters ? std::max(0, offset - kAround) : 0;
    const int to = mode == QTextLayout::SkipCharacters ? std::min<int>(text.size(), offset + kAround)
                                                       : static_cast<int>(text.size());
    QTextLayout layout(text.mid(from, to - from));
    return from + layout.nextCursorPosition(offset - from, mode);
}

int PreviousWord(const QString& text, int offset) {
    QTextLayout layout(text);
    return layout.previousCursorPosition(offset, QTextLayout::SkipWords);
}

enum class Deletion { None, NextChar, PreviousChar, NextWord, PreviousWord, LineEnd };

Deletion DeletionOf(const QKeyEvent* event) {
    // As the control reads them: a plain BackSpace (Shift allowed) first.
    if (event->key() == Qt::Key_Backspace &&
        !(event->modifiers() & ~(Qt::ShiftModifier | Qt::GroupSwitchModifier)))
        return Deletion::PreviousChar;
    if (event->matches(QKeySequence::Delete)) return Deletion::NextChar;
    if (event->matches(QKeySequence::Backspace)) return Deletion::PreviousChar;
    if (event->matches(QKeySequence::DeleteEndOfWord)) return Deletion::NextWord;
    if (event->matches(QKeySequence::DeleteStartOfWord)) return Deletion::PreviousWord;
    if (event->matches(QKeySequence::DeleteEndOfLine)) return Deletion::LineEnd;
    return Deletion::None;
}

// Removes the document from `from` to `to` (either order), the caret left at the start.
void Remove(QTextCursor& caret, int from, int to) {
    caret.setPosition(std::max(from, to));
    caret.setPosition(std::min(from, to), QTextCursor::KeepAnchor);
    caret.removeSelectedText();
}

// Removes what a Delete (`forward`) or BackSpace press removes, from `from` to `to`, a line
// end or a character: a character joins the undo step of the presses before it where it
// was next to what they removed, a line end is an undo step of its own.
void Press(QTextCursor& caret, int from, int to, bool lineEnd, bool forward, DeletionRun& run) {
    const QTextDocument* doc = caret.document();
    if (run.Document != doc || run.Revision != doc->revision() || run.Caret != caret.position()) run = {};
    const bool joins = !lineEnd && run.Joins[forward];
    if (joins) caret.joinPreviousEditBlock();
    else caret.beginEditBlock();
    Remove(caret, from, to);
    caret.endEditBlock();
    if (lineEnd) {
        run.Joins[0] = run.Joins[1] = false;
    } else if (!joins) {
        // A step of its own: what is beyond the character removed is next to it, what is on
        // the caret's other side is next to it only if nothing was removed between them.
        run.Joins[forward] = true;
        run.Joins[!forward] = !run.Removed;
    }
    run.Removed = true;
    run.Document = doc;
    run.Revision = doc->revision();
    run.Caret = caret.position();
}

bool Delete(Deletion deletion, QTextCursor& caret, DeletionRun& run) {
    // With a selection the control removes it, but for the delete to the line's end, which
    // runs from the anchor.
    if (caret.hasSelection() && deletion != Deletion::LineEnd) return false;
    const ShownLine line = LineAround(caret.block());
    const bool press = deletion == Deletion::NextChar || deletion == Deletion::PreviousChar;
    if (line.Paragraphs() < 2 && !press) return false;
    const int length = static_cast<int>(line.Text.size());
    const int at = line.OffsetOf(caret.position());
    const int documentEnd = caret.document()->characterCount() - 1;
    const int start = line.Starts.front();
    // A Delete or BackSpace press goes on with the run of presses before it, for undo; a word
    // deletion is an edit of its own.
    const auto remove = [&](int from, int to, bool lineEnd) {
        if (press) Press(caret, from, to, lineEnd, deletion == Deletion::NextChar, run);
        else Remove(caret, from, to);
    };
    switch (deletion) {
    case Deletion::NextChar:
    case Deletion::NextWord:
        if (at == length) {
            if (line.End() < documentEnd) remove(line.End(), line.End() + 1, true);
            return true;
        }
        remove(line.PositionOf(at, true),
               line.PositionOf(NextPosition(line.Text, at, deletion == Deletion::NextChar ? QTextLayout::SkipCharacters
                                                                                          : QTextLayout::SkipWords),
                               false),
               false);
        return true;
    case Deletion::PreviousChar:
    case Deletion::PreviousWord: {
        if (at == 0) {
            if (start > 0) remove(start - 1, start, true);
            return true;
        }
        int from = at - 1;
        if (deletion == Deletion::PreviousWord) from = PreviousWord(line.Text, at);
        else if (from > 0 && line.Text[from].isLowSurrogate() && line.Text[from - 1].isHighSurrogate()) --from;
        remove(line.PositionOf(from, true), line.PositionOf(at, false), false);
        return true;
    }
    case Deletion::LineEnd: {
        // To the line's end, or over its last character from just before it; nothing at the
        // end itself.
        const int to = at == length - 1 ? NextPosition(line.Text, at, QTextLayout::SkipCharacters) : length;
        if (!caret.hasSelection() && to == at) return true;
        const int anchor = caret.anchor();
        const int end = line.PositionOf(to, false);
        if (anchor != end) Remove(caret, anchor, end);
        return true;
    }
    case Deletion::None:
        break;
    }
    return false;
}

}  // namespace

bool StepOverDisplayBreak(const QKeyEvent* event, const DisplayBreaks& breaks, QTextCursor& caret) {
    const bool select = event->matches(QKeySequence::SelectNextChar) || event->matches(QKeySequence::SelectPreviousChar);
    const bool next = event->matches(QKeySequence::MoveToNextChar) || event->matches(QKeySequence::SelectNextChar);
    const bool previous = event->matches(QKeySequence::MoveToPreviousChar) || event->matches(QKeySequence::SelectPreviousChar);
    // A move without Shift from a selection only ends the selection.
    if (!(next || previous) || (!select && caret.hasSelection()) ||
        !breaks.At(next ? caret.position() : caret.position() - 1))
        return false;
    caret.setPosition(caret.position() + (next ? 1 : -1), select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    return true;
}

bool EditByKey(const QKeyEvent* event, QTextCursor& caret, DeletionRun& run) {
    if (event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator)) {
        // The control's own line end would take the character format at the caret, a
        // break's just after one, and Shift+Enter's would be a line separator inside the
        // paragraph, a character no line end of the text is.
        DisplayBreaks::PutLineEnd(caret);
        return true;
    }
    const Deletion deletion = DeletionOf(event);
    return deletion != Deletion::None && Delete(deletion, caret, run);
}

}  // namespace navo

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
    int PositionOf(int offset, bool after) const {
        auto it = std::upper_bound(Offsets.begin(), Offsets.end(), offset) - 1;
        if (!after && *it == offset && it != Offsets.begin()) --it;
        return Starts[it - Offsets.begin()] + offset - *it;
    }
    int End() const { return PositionOf(static_cast<int>(Text.size()), false); }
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

bool Delete(Deletion deletion, QTextCursor& caret) {
    // With a selection the control removes it, but for the delete to the line's end, which
    // runs from the anchor.
    if (caret.hasSelection() && deletion != Deletion::LineEnd) return false;
    const ShownLine line = LineAround(caret.block());
    if (line.Paragraphs() < 2) return false;
    const int length = static_cast<int>(line.Text.size());
    const int at = line.OffsetOf(caret.position());
    const int documentEnd = caret.document()->characterCount() - 1;
    const int start = line.Starts.front();
    switch (deletion) {
    case Deletion::NextChar:
    case Deletion::NextWord:
        if (at == length) {
            if (line.End() < documentEnd) Remove(caret, line.End(), line.End() + 1);
            return true;
        }
        Remove(caret, line.PositionOf(at, true),
               line.PositionOf(NextPosition(line.Text, at, deletion == Deletion::NextChar ? QTextLayout::SkipCharacters
                                                                                          : QTextLayout::SkipWords),
                               false));
        return true;
    case Deletion::PreviousChar:
    case Deletion::PreviousWord: {
        if (at == 0) {
            if (start > 0) Remove(caret, start - 1, start);
            return true;
        }
        int from = at - 1;
        if (deletion == Deletion::PreviousWord) from = PreviousWord(line.Text, at);
        else if (from > 0 && line.Text[from].isLowSurrogate() && line.Text[from - 1].isHighSurrogate()) --from;
        Remove(caret, line.PositionOf(from, true), line.PositionOf(at, false));
        return true;
    }
    case Deletion::LineEnd: {
        // To the line's end, or over its last character from just before it.
        const int to = at == length - 1 ? NextPosition(line.Text, at, QTextLayout::SkipCharacters) : length;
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

bool EditAcrossDisplayBreaks(const QKeyEvent* event, QTextCursor& caret) {
    if (event->matches(QKeySequence::InsertParagraphSeparator)) {
        // The control's own line end would take the character format at the caret, a
        // break's just after one.
        DisplayBreaks::PutLineEnd(caret);
        return true;
    }
    const Deletion deletion = DeletionOf(event);
    return deletion != Deletion::None && Delete(deletion, caret);
}

}  // namespace navo

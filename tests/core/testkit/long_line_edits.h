#pragma once
// A random edit test for a text control whose long lines show as several paragraphs: a
// seeded sequence of edits goes to the control through its real paths (key events, the
// clipboard, drops as Qt delivers them, its menus) and to a plain string, each paste whole at
// once in the string. After each step the control's text (its paragraphs joined where a
// display break parts them), its copy and the file it is saved as equal the string, and its
// caret is where the string's is. Edits aim at the display breaks (just before, at, just
// after), at the ends of a paste's slices and at line ends; pastes and drops bring LF, CR LF
// and CR line ends and lines longer than a slice; a long paste is followed by edits made
// while it goes in, which the string takes after the whole paste. Undo and redo, where the
// control has them, must bring back a text the control had. A failure names its seed and
// step, and the steps before it.

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/util/ui/display_breaks.h"
#include "core/util/ui/plain_paste.h"

namespace navo::testing {

// What the test needs of a control.
struct LongLineControl {
    QWidget* Widget = nullptr;  // takes the keys
    QWidget* Surface = nullptr;  // takes the drops (the viewport)
    std::function<QTextDocument*()> Document;
    std::function<QTextCursor()> Cursor;
    std::function<void(const QTextCursor&)> SetCursor;
    std::function<QTextCursor(QPoint)> CursorAt;  // the cursor a drop at a point of Surface gets
    std::function<QRect(const QTextCursor&)> RectOf;
    std::function<bool()> Pasting;
    // The control's menu edit of that name (kMenuCut, kMenuPaste, kMenuDelete, kMenuUndo,
    // kMenuRedo): false when it has none.
    std::function<bool(const char*)> Menu;
    // Empties or rewrites the control its own way, giving the text it then holds; may be null.
    std::function<QString()> Clear;
    std::function<std::string()> Saved;        // the text as the control's file holds it; may be null
    bool Undo = false;                         // the control has undo and redo
    bool OneByteCharacters = false;            // its file keeps one byte a character: ASCII only
};

// What the test needs of a PlainPaste control (PlainPaste<QTextEdit> or <QPlainTextEdit>),
// its menus, Clear and saved file left to the caller.
template <class Edit>
LongLineControl ControlOf(Edit* edit) {
    LongLineControl control;
    control.Widget = edit;
    control.Surface = edit->viewport();
    control.Document = [edit] { return edit->document(); };
    control.Cursor = [edit] { return edit->textCursor(); };
    control.SetCursor = [edit](const QTextCursor& c) { edit->setTextCursor(c); };
    control.CursorAt = [edit](QPoint p) { return edit->cursorForPosition(p); };
    control.RectOf = [edit](const QTextCursor& c) { return edit->cursorRect(c); };
    control.Pasting = [edit] { return edit->Pasting(); };
    return control;
}

// Where a text first differs from the one wanted, for a failure: both lengths and a piece
// of each around that place.
inline std::string TextDifference(const QString& got, const QString& want) {
    qsizetype at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    const auto around = [at](const QString& s) {
        return s.mid(std::max<qsizetype>(0, at - 8), 24).replace(u'\n', QStringLiteral("\\n")).toStdString();
    };
    return " (lengths " + std::to_string(got.size()) + " and " + std::to_string(want.size()) + ", first difference at " +
           std::to_string(at) + ": \"" + around(got) + "\" where \"" + around(want) + "\" was wanted)";
}

// Whether the steps of the sequence of this seed are to be shown: NAVO_EDIT_TRACE set and
// NAVO_EDIT_SEED that seed.
inline bool EditTraced(unsigned seed) {
    const char* chosen = std::getenv("NAVO_EDIT_SEED");
    return std::getenv("NAVO_EDIT_TRACE") != nullptr && chosen != nullptr && std::strtoul(chosen, nullptr, 10) == seed;
}

namespace long_line_edits {

inline bool IsBreak(const QTextDocument& doc, int position) {
    return doc.characterAt(position) == QChar::ParagraphSeparator &&
           DisplayBreaks::Continues(doc.findBlock(position + 1));
}

// The control's text: its paragraphs joined at display breaks, its line ends LF.
inline QString ShownText(const QTextDocument& doc) {
    const QString raw = doc.toRawText();
    QString text;
    text.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        if (raw[i] != QChar::ParagraphSeparator) text += raw[i];
        else if (!IsBreak(doc, i)) text += u'\n';
    }
    return text;
}

// A place in the text as a place in the document (after a display break there), and back.
inline int ToDocument(const QTextDocument& doc, int shown) {
    int position = 0;
    for (int left = shown;; ++position) {
        while (IsBreak(doc, position)) ++position;
        if (left-- == 0) return position;
    }
}
inline int ToShown(const QTextDocument& doc, int position) {
    int shown = 0;
    for (int i = 0; i < position; ++i)
        if (!IsBreak(doc, i)) ++shown;
    return shown;
}

// The first of a standard key's bindings here, if it has one.
inline std::optional<QKeyCombination> Binding(QKeySequence::StandardKey key) {
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty() || keys.front().isEmpty()) return std::nullopt;
    return keys.front()[0];
}

// The plain string and its caret, taking each edit as a text editor does.
struct Model {
    QString Text;
    int Anchor = 0, Position = 0;

    int Start() const { return std::min(Anchor, Position); }
    int End() const { return std::max(Anchor, Position); }
    QString Selected() const { return Text.mid(Start(), End() - Start()); }
    void Replace(const QString& with) {
        const int at = Start();
        Text.replace(at, End() - at, with);
        Anchor = Position = at + static_cast<int>(with.size());
    }
    void Remove(int from, int to) {
        Anchor = std::max(from, to);
        Position = std::min(from, to);
        Replace({});
    }
    int LineStart(int at) const { return at == 0 ? 0 : static_cast<int>(Text.lastIndexOf(u'\n', at - 1)) + 1; }
    int LineEnd(int at) const {
        const qsizetype end = Text.indexOf(u'\n', at);
        return end < 0 ? static_cast<int>(Text.size()) : static_cast<int>(end);
    }
    int Step(int at, QTextLayout::CursorMode mode, bool next) const {
        const int start = LineStart(at);
        QTextLayout layout(Text.mid(start, LineEnd(at) - start));
        return start + (next ? layout.nextCursorPosition(at - start, mode) : layout.previousCursorPosition(at - start, mode));
    }

    // Delete, BackSpace and their word forms: the selection, else what they reach from the caret.
    void DeleteForward(QTextLayout::CursorMode mode) {
        if (Anchor != Position) return Replace({});
        if (Position == LineEnd(Position)) {
            if (Position < Text.size()) Remove(Position, Position + 1);
            return;
        }
        Remove(Position, Step(Position, mode, true));
    }
    void DeleteBackward(bool word) {
        if (Anchor != Position) return Replace({});
        if (Position == 0) return;
        if (Position == LineStart(Position)) return Remove(Position - 1, Position);
        int from = Position - 1;
        if (word) from = Step(Position, QTextLayout::SkipWords, false);
        else if (from > 0 && Text[from].isLowSurrogate() && Text[from - 1].isHighSurrogate()) --from;
        Remove(from, Position);
    }
    // The delete to the line's end, from a caret: to the end, or over the last character.
    void DeleteToLineEnd() {
        const int end = LineEnd(Position);
        const int to = Position == end - 1 ? Step(Position, QTextLayout::SkipCharacters, true) : end;
        if (to != Position) Remove(Position, to);
    }
    void Move(bool next, bool select) {
        if (!select && Anchor != Position) {
            Anchor = Position = next ? End() : Start();
            return;
        }
        if (next && Position < Text.size())
            Position = Text[Position] == u'\n' ? Position + 1 : Step(Position, QTextLayout::SkipCharacters, true);
        else if (!next && Position > 0)
            Position = Position == LineStart(Position) ? Position - 1 : Step(Position, QTextLayout::SkipCharacters, false);
        if (!select) Anchor = Position;
    }
};

inline QString Normalised(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

class Runner {
public:
    Runner(LongLineControl& control, unsigned seed) : c_(control), random_(seed), seed_(seed) {}

    // One sequence of `steps` edits; false when it failed (the test is told why).
    bool Run(int steps) {
        Clear();
        for (int step = 0; step < steps; ++step) {
            if (!Step(step)) return false;
        }
        return Settle(steps) && Check(steps);
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }

    QChar Character() {
        static const QString plain = QStringLiteral("abcdefghij klmnop.,;-0123456789      ");
        if (!c_.OneByteCharacters && Chance(3)) return QChar(0xE9);
        return plain[Pick(static_cast<int>(plain.size()))];
    }
    QString Line(int length) {
        QString line;
        for (int i = 0; i < length; ++i) {
            if (!c_.OneByteCharacters && Chance(1) && i + 1 < length) {
                line += QString::fromUcs4(U"\U0001F600");
                ++i;
            } else {
                line += Character();
            }
        }
        return line;
    }
    QString LineEnd() {
        const int kind = Pick(3);
        return kind == 0 ? QStringLiteral("\n") : kind == 1 ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    int Length() {
        switch (Pick(6)) {
        case 0: return Pick(4);
        case 1: return Pick(80);
        case 2: return DisplayBreaks::kShownLine - 3 + Pick(7);
        case 3: return 2 * DisplayBreaks::kShownLine + Pick(3000);
        case 4: return static_cast<int>(PasteSlices::kSliceChars) - 2 + Pick(3);
        default: return Pick(9000);
        }
    }
    // A text to paste or drop: a few lines, long ones among them, any line end.
    QString Text(bool big) {
        if (big && Chance(30)) {
            // A line whose CR LF straddles a slice's end.
            return QString(static_cast<int>(PasteSlices::kSliceChars) - 1 - Pick(2), u'A') + QStringLiteral("\r\nB");
        }
        QString text;
        const int lines = 1 + Pick(big ? 4 : 3);
        for (int i = 0; i < lines; ++i) {
            text += Line(big ? Length() : Pick(6) == 0 ? Length() : Pick(30));
            if (i + 1 < lines || Chance(30)) text += LineEnd();
        }
        if (big && text.size() <= PasteSlices::kSliceChars) text += Line(static_cast<int>(PasteSlices::kSliceChars));
        // An empty text pastes and drops nothing (the controls' own tests have it).
        return text.isEmpty() ? QString(Character()) : text;
    }

    // A place in the string: at, before or after a display break, a line end or the end.
    int Place() {
        const QTextDocument& doc = *c_.Document();
        const int size = static_cast<int>(m_.Text.size());
        std::vector<int> marks;
        for (QTextBlock b = doc.begin().next(); b.isValid(); b = b.next()) {
            if (DisplayBreaks::Continues(b)) marks.push_back(ToShown(doc, b.position() - 1));
        }
        for (int end : sliceEnds_)
            if (end <= size) marks.push_back(end);
        if (!marks.empty() && Chance(60)) {
            const int at = marks[Pick(static_cast<int>(marks.size()))] + Pick(5) - 2;
            return std::clamp(at, 0, size);
        }
        if (Chance(20)) {
            const qsizetype end = m_.Text.indexOf(u'\n', Pick(size + 1));
            return end < 0 ? size : static_cast<int>(end) + Pick(2);
        }
        // Never inside a surrogate pair.
        int at = Pick(size + 1);
        if (at > 0 && at < size && m_.Text[at].isLowSurrogate()) --at;
        return at;
    }

    void Select() {
        int anchor = Place();
        int position = Chance(40) ? anchor : Place();
        m_.Anchor = anchor;
        m_.Position = position;
        const QTextDocument& doc = *c_.Document();
        QTextCursor cursor = c_.Cursor();
        cursor.setPosition(ToDocument(doc, anchor));
        cursor.setPosition(ToDocument(doc, position), QTextCursor::KeepAnchor);
        c_.SetCursor(cursor);
    }

    // A key sent as the keyboard sends it, with its text.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(c_.Widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(c_.Widget, &release);
    }
    bool Standard(QKeySequence::StandardKey key) {
        const std::optional<QKeyCombination> k = Binding(key);
        if (!k) return false;
        Press(k->key(), k->keyboardModifiers(), {});
        return true;
    }

    void Paste(const QString& text, bool menu) {
        QApplication::clipboard()->setText(text);
        copied_ = text;
        if (!(menu && c_.Menu(kMenuPaste))) Standard(QKeySequence::Paste);
        m_.Replace(Normalised(text));
        history_.push_back(m_.Text);
        log_ += " paste(" + std::to_string(text.size()) + (menu ? ",menu)" : ")");
    }

    // A drop from another program at a place; with `inside`, a move of the selection there
    // as the control's own drag makes it: the selection taken out and the text put in, in one
    // edit block around the control's own.
    void Drop(bool inside) {
        QString text;
        int to = Place();
        if (inside) {
            if (m_.Anchor == m_.Position) return;
            if (to > m_.Start() && to < m_.End()) return;
            text = m_.Selected();
        } else {
            text = Text(false);
        }
        const QTextDocument& doc = *c_.Document();
        QTextCursor target = c_.Cursor();
        target.setPosition(ToDocument(doc, to));
        const QPoint point = c_.RectOf(target).center();
        const int landing = ToShown(doc, c_.CursorAt(point).position());
        if (inside) {
            // As the control's own drag ends on itself: where it lands is found first, then
            // in one edit block the selection goes and the text comes (a paste at the landing).
            QTextCursor landed = c_.CursorAt(point);
            landed.beginEditBlock();
            QTextCursor selection = c_.Cursor();
            selection.removeSelectedText();
            c_.SetCursor(landed);
            QApplication::clipboard()->setText(text);
            Standard(QKeySequence::Paste);
            landed.endEditBlock();
            copied_ = text;
        } else {
            QMimeData data;
            data.setText(text);
            QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(c_.Surface, &enter);
            QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(c_.Surface, &move);
            QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(c_.Surface, &drop);
        }
        int at = landing;
        if (inside) {
            const int start = m_.Start(), end = m_.End();
            m_.Remove(start, end);
            if (at > end) at -= end - start;
            else if (at > start) at = start;
        }
        m_.Anchor = m_.Position = at;
        m_.Replace(Normalised(text));
        history_.push_back(m_.Text);
        log_ += inside ? " move-drop(" : " drop(";
        log_ += std::to_string(landing) + ")";
    }

    // An edit that a key or a menu makes, on the control and the string alike; each text the
    // string goes through is one the control has too, and undo may bring it back.
    void Edit() {
        EditOnce();
        history_.push_back(m_.Text);
    }
    void EditOnce() {
        switch (Pick(14)) {
        case 0:
        case 1: {
            const QChar ch = Character();
            Press(Qt::Key_A, Qt::NoModifier, QString(ch));
            m_.Replace(QString(ch));
            log_ += " type";
            break;
        }
        case 2:
            Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            m_.Replace(QStringLiteral("\n"));
            log_ += " Enter";
            break;
        case 3:
            Press(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            m_.Replace(QStringLiteral("\t"));
            log_ += " Tab";
            break;
        case 4:
            Press(Qt::Key_Delete, Qt::NoModifier, {});
            m_.DeleteForward(QTextLayout::SkipCharacters);
            log_ += " Delete";
            break;
        case 5:
            Press(Qt::Key_Backspace, Qt::NoModifier, {});
            m_.DeleteBackward(false);
            log_ += " BackSpace";
            break;
        case 6:
            if (Standard(QKeySequence::DeleteEndOfWord)) m_.DeleteForward(QTextLayout::SkipWords), log_ += " Ctrl+Delete";
            break;
        case 7:
            if (Standard(QKeySequence::DeleteStartOfWord)) m_.DeleteBackward(true), log_ += " Ctrl+BackSpace";
            break;
        case 8:
            if (m_.Anchor == m_.Position && Standard(QKeySequence::DeleteEndOfLine)) m_.DeleteToLineEnd(), log_ += " delete to line end";
            break;
        case 9: {
            const bool menu = Chance(40);
            if (!(menu && c_.Menu(kMenuCut))) Standard(QKeySequence::Cut);
            copied_ = m_.Selected().isEmpty() ? copied_ : std::optional<QString>(m_.Selected());
            m_.Replace({});
            log_ += menu ? " cut(menu)" : " cut";
            break;
        }
        case 10:
            Standard(QKeySequence::Copy);
            if (!m_.Selected().isEmpty()) copied_ = m_.Selected();
            log_ += " copy";
            break;
        case 11:
            if (c_.Menu(kMenuDelete)) {
                if (m_.Anchor != m_.Position) m_.Replace({});
                log_ += " delete(menu)";
            }
            break;
        case 12: {
            const bool next = Chance(50), select = Chance(50);
            Press(next ? Qt::Key_Right : Qt::Key_Left, select ? Qt::ShiftModifier : Qt::NoModifier, {});
            m_.Move(next, select);
            log_ += select ? " Shift+" : " ";
            log_ += next ? "Right" : "Left";
            break;
        }
        default:
            // While a paste goes in, the clipboard changes only by the control's own edits,
            // which wait: a paste that waits reads it when it is made.
            if (!pending_) Paste(Text(false), Chance(30));
            break;
        }
    }

    bool Step(int step) {
        log_.clear();
        if (EditTraced(seed_)) {
            for (QTextBlock b = c_.Document()->begin(); b.isValid(); b = b.next())
                std::fprintf(stderr, "[%d+%d%s] ", b.position(), b.length(), DisplayBreaks::Continues(b) ? " c" : "");
            std::fprintf(stderr, " caret %d,%d\n", c_.Cursor().anchor(), c_.Cursor().position());
        }
        const int kind = Pick(20);
        if (kind < 6) {
            Select();
            log_ += " select(" + std::to_string(m_.Anchor) + "," + std::to_string(m_.Position) + ")";
            Edit();
        } else if (kind < 12) {
            Edit();
        } else if (kind < 14) {
            Drop(Chance(50));
        } else if (kind < 16) {
            // A long paste, and edits while it goes in.
            Select();
            const int start = m_.Start();
            const QString big = Text(true);
            Paste(big, Chance(30));
            if (!c_.Pasting() && Normalised(big).size() > PasteSlices::kSliceChars)
                return Fail(step, "a paste longer than a slice went in at once");
            sliceEnds_.clear();
            for (int end = start + static_cast<int>(PasteSlices::kSliceChars); end < m_.Position;
                 end += static_cast<int>(PasteSlices::kSliceChars))
                sliceEnds_.push_back(end);
            pending_ = true;
            if (Chance(30)) Paste(Text(false), false);  // a second paste, after the first
            const int during = Pick(5);
            for (int i = 0; i < during; ++i) {
                if (c_.Clear && Chance(10)) {
                    TakeClear();
                    log_ += " clear";
                    break;
                }
                if (Chance(25)) {
                    // Select All and a key: the key replaces the whole text, the paste with it.
                    Standard(QKeySequence::SelectAll);
                    m_.Anchor = 0;
                    m_.Position = static_cast<int>(m_.Text.size());
                    log_ += " select-all";
                }
                Edit();
                if (Chance(40)) QCoreApplication::processEvents();
            }
            pending_ = false;
            if (!Settle(step)) return false;
        } else if (kind < 18 && c_.Undo) {
            return UndoRedo(step);
        } else {
            Select();
            Edit();
        }
        return Settle(step) && Check(step);
    }

    bool UndoRedo(int step) {
        const bool redo = Chance(30);
        if (!(Chance(50) && c_.Menu(redo ? kMenuRedo : kMenuUndo))) Standard(redo ? QKeySequence::Redo : QKeySequence::Undo);
        log_ += redo ? " redo" : " undo";
        const QString now = ShownText(*c_.Document());
        if (now != m_.Text &&
            std::find(history_.begin(), history_.end(), now) == history_.end())
            return Fail(step, "undo or redo gave a text the control never had" + TextDifference(now, m_.Text));
        m_.Text = now;
        const QTextCursor cursor = c_.Cursor();
        m_.Anchor = ToShown(*c_.Document(), cursor.anchor());
        m_.Position = ToShown(*c_.Document(), cursor.position());
        return Check(step);
    }

    bool Settle(int step) {
        for (int turns = 0; c_.Pasting(); ++turns) {
            if (turns > 100000) return Fail(step, "a paste never ended");
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        return true;
    }

    bool Check(int step) {
        const QTextDocument& doc = *c_.Document();
        const QString shown = ShownText(doc);
        history_.push_back(shown);
        if (shown != m_.Text) return Fail(step, "the control's text is not the string's" + TextDifference(shown, m_.Text));
        const QTextCursor cursor = c_.Cursor();
        const int anchor = ToShown(doc, cursor.anchor()), position = ToShown(doc, cursor.position());
        if (anchor != m_.Anchor || position != m_.Position)
            return Fail(step, "the caret is at " + std::to_string(anchor) + "," + std::to_string(position) +
                                  ", the string's at " + std::to_string(m_.Anchor) + "," + std::to_string(m_.Position));
        if (copied_ && QApplication::clipboard()->text() != *copied_)
            return Fail(step, "the clipboard is not what was copied" + TextDifference(QApplication::clipboard()->text(), *copied_));
        if (c_.Saved && c_.Saved() != m_.Text.toStdString())
            return Fail(step, "the saved text is not the string" + TextDifference(QString::fromStdString(c_.Saved()), m_.Text));
        // What a copy of the whole text gives.
        if (Pick(8) == 0) {
            QTextCursor all = c_.Cursor();
            const QTextCursor kept = all;
            all.select(QTextCursor::Document);
            c_.SetCursor(all);
            Standard(QKeySequence::Copy);
            c_.SetCursor(kept);
            if (!m_.Text.isEmpty() && QApplication::clipboard()->text() != m_.Text)
                return Fail(step, "a copy of the whole text is not the string" +
                                      TextDifference(QApplication::clipboard()->text(), m_.Text));
            if (!m_.Text.isEmpty()) copied_ = m_.Text;
        }
        return true;
    }

    bool Fail(int step, const std::string& why) {
        if (EditTraced(seed_)) {
            for (QTextBlock b = c_.Document()->begin(); b.isValid(); b = b.next())
                std::fprintf(stderr, "[%d+%d%s] ", b.position(), b.length(), DisplayBreaks::Continues(b) ? " c" : "");
            std::fprintf(stderr, "\n");
        }
        ADD_FAILURE() << "seed " << seed_ << ", step " << step << " (" << log_ << "): " << why;
        return false;
    }

    // The control's Clear or rewrite: the string becomes what the control then holds.
    void TakeClear() {
        m_.Text = c_.Clear();
        const QTextCursor cursor = c_.Cursor();
        m_.Anchor = ToShown(*c_.Document(), cursor.anchor());
        m_.Position = ToShown(*c_.Document(), cursor.position());
        copied_.reset();
    }

    void Clear() {
        QTextCursor all = c_.Cursor();
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        c_.SetCursor(all);
        m_ = Model{};
        if (c_.Clear && Chance(50)) TakeClear();
        c_.Document()->clearUndoRedoStacks();
        history_.assign(1, m_.Text);
        copied_.reset();
        sliceEnds_.clear();
        // A text to start from: a few lines, one long enough for display breaks.
        QString start = Text(false) + u'\n' + Line(2 * DisplayBreaks::kShownLine + Pick(500)) + u'\n' + Text(false);
        QApplication::clipboard()->setText(start);
        Standard(QKeySequence::Paste);
        m_.Replace(Normalised(start));
        copied_ = start;
        Settle(-1);
        history_.push_back(ShownText(*c_.Document()));
    }

    LongLineControl& c_;
    std::mt19937 random_;
    unsigned seed_;
    Model m_;
    std::vector<QString> history_;
    std::optional<QString> copied_;
    std::vector<int> sliceEnds_;  // where the slices of the last long paste met
    bool pending_ = false;        // a long paste goes in
    std::string log_;
};

}  // namespace long_line_edits

// Runs `sequences` seeded sequences of `steps` edits on the control, seeds from `first`;
// the first failing sequence ends the run.
// NAVO_EDIT_SEED=N ends the run with the sequence of that seed (each sequence starts from
// the control as the one before left it), and NAVO_EDIT_TRACE=1 then shows the paragraphs
// before each of its steps.
inline void RunRandomEdits(LongLineControl& control, unsigned first, int sequences, int steps) {
    if (const char* seed = std::getenv("NAVO_EDIT_SEED"))
        sequences = static_cast<int>(std::strtoul(seed, nullptr, 10) - first + 1);
    for (int i = 0; i < sequences; ++i) {
        long_line_edits::Runner runner(control, first + static_cast<unsigned>(i));
        if (!runner.Run(steps)) return;
    }
}

}  // namespace navo::testing

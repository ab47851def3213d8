#pragma once
// A random edit test for a text control whose long lines show as several paragraphs: a
// seeded sequence of edits goes to the control through its real paths (key events as X
// delivers them, characters composed from a dead key as the input method commits them,
// desktop_keys.h; the clipboard, drops as Qt delivers them, its menus) and
// to a plain string, each paste whole at
// once in the string. After each step the control's text (its paragraphs joined where a
// display break parts them), its copy and the file it is saved as equal the string, and its
// caret is where the string's is. Edits aim at the display breaks (just before, at, just
// after), at the ends of a paste's slices and at line ends; pastes and drops bring LF, CR LF
// and CR line ends and lines longer than a slice; a long paste is followed by edits made
// while it goes in, which the string takes after the whole paste, but for Select All and a
// key that replaces it, which take the rest of the paste with them at once. Undo and redo, where the
// control has them, must bring back a text the control had, and one undo after a run of
// Delete and BackSpace presses what it brings back in Qt's own control, where no line is
// shown as several paragraphs. A failure names its seed and step, and the steps before it;
// RunEditSeeds (below) says which seeds run and how to run more.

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
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/util/ui/display_breaks.h"
#include "core/util/ui/plain_paste.h"
#include "testkit/desktop_keys.h"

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
    std::function<void()> EndPaste;  // ends a paste going in, as a failed sequence may leave one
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
    control.EndPaste = [edit] { edit->EndPaste(); };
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

// Runs the sequences of a random edit test, each from a seed: `run` runs that of one seed,
// giving the step it failed at, if it failed. The seeds are NAVO_EDIT_SEQUENCES of them
// (`sequences` unless set) from NAVO_EDIT_FIRST (1 unless set), then those of `found`, seeds
// that once failed; NAVO_EDIT_SEED=N runs that seed alone. Every seed runs whatever failed
// before it: each failure is told as it comes, and at the end all failing seeds with their
// steps in one line, beside how many sequences ran. NAVO_EDIT_SHOW=1 names each seed on
// standard error as it begins (a crash names none).
inline void RunEditSeeds(int sequences, const std::vector<unsigned>& found,
                         const std::function<std::optional<int>(unsigned)>& run) {
    const auto number = [](const char* name, unsigned otherwise) {
        const char* value = std::getenv(name);
        return value != nullptr ? static_cast<unsigned>(std::strtoul(value, nullptr, 10)) : otherwise;
    };
    std::vector<unsigned> seeds;
    if (std::getenv("NAVO_EDIT_SEED") != nullptr) {
        seeds.push_back(number("NAVO_EDIT_SEED", 0));
    } else {
        const unsigned first = number("NAVO_EDIT_FIRST", 1);
        const unsigned count = number("NAVO_EDIT_SEQUENCES", static_cast<unsigned>(sequences));
        for (unsigned i = 0; i < count; ++i) seeds.push_back(first + i);
        seeds.insert(seeds.end(), found.begin(), found.end());
    }
    std::string failed;
    int failures = 0;
    const bool show = std::getenv("NAVO_EDIT_SHOW") != nullptr;
    for (const unsigned seed : seeds) {
        if (show) std::fprintf(stderr, "seed %u\n", seed);
        if (const std::optional<int> step = run(seed)) {
            failed += " " + std::to_string(seed) + " (step " + std::to_string(*step) + ")";
            ++failures;
        }
    }
    std::printf("%zu sequences, %d failed%s\n", seeds.size(), failures, failed.empty() ? "" : (":" + failed).c_str());
    EXPECT_EQ(failures, 0) << "failing seeds:" << failed;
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
    // The steps after the first ones, whose edits include runs of Delete and BackSpace.
    static constexpr int kFurtherSteps = 4;

    Runner(LongLineControl& control, unsigned seed)
        : c_(control), random_(seed), further_(seed ^ 0x9E3779B9u), composed_(seed ^ 0x85EBCA6Bu), seed_(seed) {}

    // One sequence of `steps` edits and kFurtherSteps more; the step it failed at, if it did
    // (the test is told why). The first `steps` are drawn as the runner first drew them, so
    // that a seed found failing then is the same sequence now; what was added since draws
    // from a stream of its own or comes after them.
    std::optional<int> Run(int steps) {
        if (!Clear()) return failed_;
        for (int step = 0; step < steps + kFurtherSteps; ++step) {
            if (!Step(step, step >= steps)) return failed_;
            if (EditTraced(seed_)) std::fprintf(stderr, "seed %u step %d:%s\n", seed_, step, log_.c_str());
        }
        if (!Settle(steps + kFurtherSteps) || !Check(steps + kFurtherSteps)) return failed_;
        return std::nullopt;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    bool FurtherChance(int percent) { return std::uniform_int_distribution<int>(0, 99)(further_) < percent; }
    bool ComposedChance(int percent) { return std::uniform_int_distribution<int>(0, 99)(composed_) < percent; }
    // A character the desktop composes from a dead key and a letter (ASCII alone where the
    // control's file keeps one byte a character), and the dead key's own character, which a
    // preedit shows.
    std::pair<QString, QString> Composed() {
        static const std::pair<const char16_t*, const char16_t*> wide[] = {
            {u"\u00EA", u"^"}, {u"\u00E9", u"\u00B4"}, {u"\u00E0", u"`"}, {u"\u00F1", u"~"}, {u"^", u"^"}, {u"`", u"`"}};
        static const std::pair<const char16_t*, const char16_t*> ascii[] = {{u"^", u"^"}, {u"`", u"`"}, {u"~", u"~"}, {u"'", u"\u00B4"}};
        const auto pick = [this](const auto& table) {
            const auto& [character, dead] = table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(composed_)];
            return std::pair(QString::fromUtf16(character), QString::fromUtf16(dead));
        };
        return c_.OneByteCharacters ? pick(ascii) : pick(wide);
    }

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
        const int anchor = Place();
        SetSelection(anchor, Chance(40) ? anchor : Place());
    }
    void SetSelection(int anchor, int position) {
        m_.Anchor = anchor;
        m_.Position = position;
        const QTextDocument& doc = *c_.Document();
        QTextCursor cursor = c_.Cursor();
        cursor.setPosition(ToDocument(doc, anchor));
        cursor.setPosition(ToDocument(doc, position), QTextCursor::KeepAnchor);
        c_.SetCursor(cursor);
    }

    // A key sent as X sends it, with its text (`text`, the character it types, if any).
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        SendDesktopKey(c_.Widget, key, modifiers, text);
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
        const int kind = Pick(14);
        // Typed characters, Enter, Tab, Delete and BackSpace replace a selection.
        replacing_ = kind <= 5;
        switch (kind) {
        case 0:
        case 1: {
            const QChar ch = Character();
            if (ComposedChance(25)) {
                // The desktop composes it: the input method's commit, at times after a preedit.
                const auto [character, dead] = Composed();
                SendComposedText(c_.Widget, character, ComposedChance(50) ? dead : QString());
                m_.Replace(character);
                log_ += " compose";
                break;
            }
            Press(Qt::Key_A, Qt::NoModifier, QString(ch));
            m_.Replace(QString(ch));
            log_ += " type";
            break;
        }
        case 2: {
            // Shift+Enter is a line end too.
            const bool shift = FurtherChance(30);
            Press(Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier, QStringLiteral("\r"));
            m_.Replace(QStringLiteral("\n"));
            log_ += shift ? " Shift+Enter" : " Enter";
            break;
        }
        case 3:
            Press(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            m_.Replace(QStringLiteral("\t"));
            log_ += " Tab";
            break;
        case 4:
        case 5:
            PressDelete(kind == 4);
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

    bool Step(int step, bool further) {
        log_.clear();
        if (EditTraced(seed_)) {
            for (QTextBlock b = c_.Document()->begin(); b.isValid(); b = b.next())
                std::fprintf(stderr, "[%d+%d%s] ", b.position(), b.length(), DisplayBreaks::Continues(b) ? " c" : "");
            std::fprintf(stderr, " caret %d,%d\n", c_.Cursor().anchor(), c_.Cursor().position());
        }
        const int kind = Pick(further ? 24 : 20);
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
            pressedDuring_ = false;
            const bool second = Chance(30);
            if (second) Paste(Text(false), false);  // a second paste, after the first
            const int during = Pick(5);
            for (int i = 0; i < during; ++i) {
                if (c_.Clear && Chance(10)) {
                    TakeClear();
                    log_ += " clear";
                    break;
                }
                // Nothing waits for the paste yet: the edits before this one were none.
                const bool first = i == 0 && !second && c_.Pasting();
                const bool selectAll = Chance(25);
                if (selectAll) {
                    // Select All and a key: the key replaces the whole text, the paste with it.
                    Standard(QKeySequence::SelectAll);
                    m_.Anchor = 0;
                    m_.Position = static_cast<int>(m_.Text.size());
                    log_ += " select-all";
                }
                Edit();
                // With nothing waiting before them, they are made at once, as from a menu.
                if (selectAll && first && replacing_ && c_.Pasting())
                    return Fail(step, "Select All and a key waited for the paste");
                if (Chance(40)) QCoreApplication::processEvents();
            }
            pending_ = false;
            if (!Settle(step)) return false;
            // A press that waited for the paste may have left a run that goes on.
            if (pressedDuring_) lastPress_ = Pressed{c_.Document()->revision(), std::nullopt};
        } else if (kind < 18 && c_.Undo) {
            return UndoRedo(step);
        } else if (kind >= 20) {
            return Presses(step);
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
        TakeControlsText();
        return Check(step);
    }

    // The string becomes what the control holds, its caret the control's (after an undo,
    // whose caret the string does not follow).
    void TakeControlsText() {
        m_.Text = ShownText(*c_.Document());
        const QTextCursor cursor = c_.Cursor();
        m_.Anchor = ToShown(*c_.Document(), cursor.anchor());
        m_.Position = ToShown(*c_.Document(), cursor.position());
    }

    // A Delete (`forward`) or BackSpace press, on the control and the string. Made at once at
    // a caret alone, it may begin a run of presses or go on with one: the document's revision
    // and the caret it leaves are kept, for a run made next.
    void PressDelete(bool forward) {
        const bool alone = m_.Anchor == m_.Position;
        Press(forward ? Qt::Key_Delete : Qt::Key_Backspace, Qt::NoModifier, {});
        if (forward) m_.DeleteForward(QTextLayout::SkipCharacters);
        else m_.DeleteBackward(false);
        log_ += forward ? " Delete" : " BackSpace";
        if (pending_) pressedDuring_ = true;
        else if (alone) lastPress_ = Pressed{c_.Document()->revision(), m_.Position};
    }

    // A run of Delete and BackSpace presses at a caret, mostly at a display break or a line
    // end. Where the control has undo, one undo then gives back what it gives back in Qt's own
    // control holding the same text as plain lines (none shown as several paragraphs), the
    // same presses made at the same place; unless the run may go on from presses made just
    // before at the same place, nothing edited since, which Qt joins in one step with it.
    bool Presses(int step) {
        const int at = Place();
        SetSelection(at, at);
        const bool goesOn = lastPress_ && lastPress_->Revision == c_.Document()->revision() &&
                            (!lastPress_->Caret || *lastPress_->Caret == at);
        const Model before = m_;
        std::vector<bool> keys;
        const bool forward = Chance(50);
        for (int n = 1 + Pick(6); n > 0; --n) keys.push_back(Chance(80) ? forward : !forward);
        log_ += " at(" + std::to_string(at) + ")";
        for (const bool key : keys) {
            PressDelete(key);
            history_.push_back(m_.Text);
        }
        if (!Settle(step) || !Check(step)) return false;
        // Presses that removed nothing made no undo step (undo takes back an earlier edit).
        if (!c_.Undo || goesOn || m_.Text == before.Text || Chance(30)) return true;
        const QString want = UndoneInPlainLines(before, keys);
        Standard(QKeySequence::Undo);
        log_ += " undo";
        const QString now = ShownText(*c_.Document());
        if (now != want)
            return Fail(step, "one undo after the presses gave back other than in plain lines" + TextDifference(now, want));
        TakeControlsText();
        return Check(step);
    }

    // The text one undo gives back after Delete (true) and BackSpace presses `keys` made at
    // the caret of `before` in Qt's own control, which holds the text around the caret (as
    // much as the presses can reach and more) as plain lines.
    static QString UndoneInPlainLines(const Model& before, const std::vector<bool>& keys) {
        const int size = static_cast<int>(before.Text.size());
        const int reach = 2 * static_cast<int>(keys.size()) + 2;
        int from = std::max(0, before.Position - reach);
        int to = std::min(size, before.Position + reach);
        if (from > 0 && before.Text[from].isLowSurrogate()) --from;
        if (to < size && before.Text[to].isLowSurrogate()) ++to;
        QPlainTextEdit plain;
        plain.setPlainText(before.Text.mid(from, to - from));
        QTextCursor caret = plain.textCursor();
        caret.setPosition(before.Position - from);
        plain.setTextCursor(caret);
        for (const bool forward : keys) {
            QKeyEvent press(QEvent::KeyPress, forward ? Qt::Key_Delete : Qt::Key_Backspace, Qt::NoModifier);
            QApplication::sendEvent(&plain, &press);
        }
        plain.undo();
        return before.Text.left(from) + plain.toPlainText() + before.Text.mid(to);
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
        if (cursor.hasSelection() && anchor == position) return Fail(step, "the control selects display breaks alone");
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
        failed_ = step;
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

    bool Clear() {
        if (c_.EndPaste) c_.EndPaste();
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
        if (!Settle(-1)) return false;
        history_.push_back(ShownText(*c_.Document()));
        return true;
    }

    // Where the last press made at once left the caret (any caret for presses that waited
    // for a paste) and the document's revision then.
    struct Pressed {
        int Revision;
        std::optional<int> Caret;
    };

    LongLineControl& c_;
    std::mt19937 random_;
    std::mt19937 further_;  // for what was added to the first steps' edits
    std::mt19937 composed_;  // for the characters the desktop composes
    unsigned seed_;
    std::optional<int> failed_;
    std::optional<Pressed> lastPress_;
    bool pressedDuring_ = false;  // a press waited for the long paste going in
    Model m_;
    std::vector<QString> history_;
    std::optional<QString> copied_;
    std::vector<int> sliceEnds_;  // where the slices of the last long paste met
    bool pending_ = false;        // a long paste goes in
    bool replacing_ = false;      // the last edit was a key that replaces a selection
    std::string log_;
};

}  // namespace long_line_edits

// Runs random edit sequences of `steps` steps (and Runner::kFurtherSteps more) on the
// control, for the seeds RunEditSeeds gives (`sequences` of them unless the environment says
// otherwise, then `found`). Each starts from the control as the one before left it, emptied.
// NAVO_EDIT_TRACE=1 with NAVO_EDIT_SEED=N shows the paragraphs before each step of that one.
inline void RunRandomEdits(LongLineControl& control, int sequences, int steps, const std::vector<unsigned>& found) {
    RunEditSeeds(sequences, found, [&](unsigned seed) { return long_line_edits::Runner(control, seed).Run(steps); });
}

}  // namespace navo::testing

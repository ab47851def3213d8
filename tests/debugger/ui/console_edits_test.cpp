// The Debug Console's screen under random edits through its real paths: keys sent to the
// screen as X delivers them (testkit/desktop_keys.h: characters, those composed from a dead
// key as the input method commits them, Enter, Ctrl+Enter, BackSpace, Tab, command lines),
// selections made on the view with Ctrl+C and Ctrl+X and, in the steps after the first
// ones, Delete, Shift+Delete, the keypad's Delete, Ctrl+Delete and Ctrl+BackSpace (the
// screen's own edits, where the selection or caret is), Ctrl+V and Shift+Insert of the
// clipboard (LF, CR LF and CR line ends, lines longer than a display break, texts longer than a piece of a paste), keys,
// selections and pastes made while a long paste goes in, and output written by the
// console's own PrintText and PrintLine, which trim the top of a long screen (aimed at times
// to cut between a CR and its LF). A second console without a window takes the same keys,
// each paste typed whole, key by key, when it is made, and the keys typed during it after
// it; the deletions (Delete, BackSpace, the word keys) it makes on its own, from the screen's
// text as a plain string (long_line_edits.h's model), not through the console's code. After each step the window's console holds the second one's text and selection, the
// screen shows that text (a CR LF, a lone CR or a lone LF one line end each, the display
// breaks left out) with the selection on the same characters, and a Ctrl+C copies what is
// shown selected. Each sequence starts from a new window; the seeds run are those
// RunEditSeeds gives (testkit/long_line_edits.h), and NAVO_EDIT_TRACE=1 with NAVO_EDIT_SEED=N
// shows the steps of that one.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "core/util/ui/display_breaks.h"
#include "debugger/ui/debug_console_window.h"
#include "debugger/ui/rich_text_view.h"
#include "testkit/desktop_keys.h"
#include "testkit/long_line_edits.h"

namespace navo::testing {
namespace {

constexpr int kCopy = 3, kPaste = 22, kCut = 24;
// More than the console types of a paste at a time.
constexpr int kBigPaste = 20000;

// The screen's text as it shows: a CR LF, a lone CR and a lone LF each one line end.
QString Shown(const std::string& text) {
    return FromScreenText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}
bool PairAt(const std::string& text, std::size_t i) {
    return text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
}
// A place in the console's text as a place in the shown text, and back.
int ShownAt(const std::string& text, int at) {
    int shown = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(at); i += PairAt(text, i) ? 2 : 1) ++shown;
    return shown;
}
int TextAt(const std::string& text, int shown) {
    std::size_t i = 0;
    for (int n = 0; n < shown && i < text.size(); ++n) i += PairAt(text, i) ? 2 : 1;
    return static_cast<int>(i);
}

// A machine with what a console needs.
struct Rig {
    Rig() { m.AttachPorts(&ports); }
    ~Rig() { m.AttachPorts(nullptr); }
    ConsolePlatform host;
    Machine m{host};
    RecordingPorts ports;
    Disassembler dis{m};
    FakeControl control{m};
};

// An edit of a console's text.
struct Edit {
    int Position, Removed, Inserted;
};
// A place kept on the same characters across an edit: text removed before it or put in
// before it moves it; a start in removed text goes to the first character after it, an end
// to the last before it.
int StartAfter(int at, const Edit& e) {
    if (at >= e.Position + e.Removed) return at + e.Inserted - e.Removed;
    return at >= e.Position ? e.Position + e.Inserted : at;
}
int EndAfter(int at, const Edit& e) {
    if (at > e.Position + e.Removed) return at + e.Inserted - e.Removed;
    return at > e.Position ? e.Position : at;
}

// The screen's own edits of keys that produce no character.
enum class ScreenEdit { Delete, Cut, WordForward, WordBack };

// The console without a window, taking each key when it is made and each paste whole.
struct Plain : RichText::Observer {
    Plain() {
        console.Screen.View = this;
        console.Load();
    }
    void TextEdited(int position, std::string_view removed, std::string_view inserted, uint32_t) override {
        Edits.push_back({position, static_cast<int>(removed.size()), static_cast<int>(inserted.size())});
    }
    // A screen edit on the selection [start, end), as a text box makes it: Delete removes the
    // selection or the character after the caret, Ctrl+Delete and Ctrl+BackSpace the
    // selection or on to the next word's start or back to the word's start (a line end, CR LF
    // or a lone CR or LF, one character), Shift+Delete cuts the selection, giving what it
    // copies. Each is made on the screen's text as a plain string.
    std::optional<std::string> ScreenKey(ScreenEdit edit, int start, int end) {
        RichText& screen = console.Screen;
        if (edit == ScreenEdit::Cut) {
            screen.Select(start, end - start);
            if (screen.SelLength() == 0) return std::nullopt;
            std::string copied = screen.SelText();
            screen.ReplaceSelection("");
            return copied;
        }
        long_line_edits::Model plain;
        const std::string& text = screen.Text();
        plain.Text = Shown(text);
        plain.Anchor = ShownAt(text, start);
        plain.Position = ShownAt(text, end);
        if (edit == ScreenEdit::WordBack) plain.DeleteBackward(true);
        else plain.DeleteForward(edit == ScreenEdit::Delete ? QTextLayout::SkipCharacters : QTextLayout::SkipWords);
        Remove(plain);
        return std::nullopt;
    }
    // BackSpace at the end of the screen, outside a byte-edit mode: the last character goes (a
    // line end as one), made on the screen's text as a plain string.
    void BackSpace() {
        long_line_edits::Model plain;
        plain.Text = Shown(console.Screen.Text());
        plain.Anchor = plain.Position = static_cast<int>(plain.Text.size());
        plain.DeleteBackward(false);
        Remove(plain);
    }
    // Removes from the screen what `plain`, a model of its shown text, removed at its caret.
    void Remove(const long_line_edits::Model& plain) {
        RichText& screen = console.Screen;
        const std::string& text = screen.Text();
        const int removed = static_cast<int>(Shown(text).size() - plain.Text.size());
        const int from = TextAt(text, plain.Position), to = TextAt(text, plain.Position + removed);
        screen.Select(from, to - from);
        if (to > from) screen.ReplaceSelection("");
    }
    // A key with the selection [start, end), as the window makes it: Ctrl+C and Ctrl+X give
    // what they copy, Ctrl+V types `pasted`.
    std::optional<std::string> Key(int code, int start, int end, const std::string& pasted = {}) {
        RichText& screen = console.Screen;
        screen.Select(start, end - start);
        if (code == 8 && !console.EditModeActive) {
            BackSpace();
            return std::nullopt;
        }
        if (console.KeyPress(code) != DebugConsole::KeyResult::Clipboard) return std::nullopt;
        if (code == kPaste) {
            Type(pasted);
            return std::nullopt;
        }
        std::optional<std::string> copied;
        if (screen.SelLength() > 0) copied = screen.SelText();
        if (code == kCut) screen.ReplaceSelection("");
        return copied;
    }
    // A pasted text typed as keys: a line end (CR LF, CR or LF) Enter, control characters
    // other than Tab left out.
    void Type(const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\r' || c == '\n') {
                if (PairAt(text, i)) ++i;
                console.KeyPress(13);
            } else if (c >= 32 || c == '\t') {
                console.KeyPress(c);
            }
        }
    }

    Rig rig;
    DebugConsole console{rig.m, rig.dis, rig.control};
    std::vector<Edit> Edits;
};

class Sequence {
public:
    explicit Sequence(unsigned seed) : random_(seed), added_(seed ^ 0x85EBCA6Bu), seed_(seed) {
        window_ = std::make_unique<DebugConsoleWindow>(rig_.m, rig_.dis, rig_.control);
        window_->Load();
        screen_ = window_->findChild<RichTextView*>(QStringLiteral("txtScreen"));
        // Mostly a piece of a paste at each turn of the event loop, for the keys to come
        // between any two.
        oneTurn_ = Chance(80);
        if (oneTurn_) window_->SetPasteSlice(0);
        // What the window's trims take from the top of its screen.
        RichText& text = Console().Screen;
        text.Edited = [this, inner = text.Edited](int position, int removed, int inserted) {
            if (inner) inner(position, removed, inserted);
            if (position == 0 && inserted == 0) dropped_ += removed;
        };
    }

    // The steps after the first ones, whose edits include Delete, Shift+Delete and the
    // keypad's Delete.
    static constexpr int kFurtherSteps = 6;

    // The sequence of `steps` steps and kFurtherSteps more; the step it failed at, if it
    // did. The first `steps` are drawn as the test first drew them, so that a seed found
    // failing then is the same sequence now.
    std::optional<int> Run(int steps) {
        // A screen near its limit, so that output trims its top.
        while (Console().Screen.Length() < 31000) Output(false);
        for (int step = 0; step < steps + kFurtherSteps; ++step) {
            log_.clear();
            step_ = step;
            further_ = step >= steps;
            if (!Step() || !Settle(step) || !Check(step)) return failed_;
            if (EditTraced(seed_)) std::fprintf(stderr, "seed %u step %d:%s\n", seed_, step, log_.c_str());
        }
        return std::nullopt;
    }

private:
    DebugConsole& Console() { return window_->Console(); }
    const std::string& Text() { return Console().Screen.Text(); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }
    // For what was added since the first seeds were found failing: drawn apart, so that those
    // seeds give the same sequences.
    int AddedPick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(added_); }
    bool AddedChance(int percent) { return AddedPick(100) < percent; }

    char Character() {
        static const std::string plain = "abcdefghij klmnop.,;-0123456789  \t";
        if (Chance(2)) return '\xE9';
        return plain[static_cast<std::size_t>(Pick(static_cast<int>(plain.size())))];
    }
    std::string LineEnd() {
        const int kind = Pick(3);
        return kind == 0 ? "\n" : kind == 1 ? "\r\n" : "\r";
    }
    int Length() {
        switch (Pick(5)) {
        case 0: return Pick(4);
        case 1: return Pick(80);
        case 2: return DisplayBreaks::kShownLine - 3 + Pick(7);
        case 3: return 2 * DisplayBreaks::kShownLine + Pick(9000);
        default: return Pick(600);
        }
    }
    // A line that runs no command ("q..." is none), or now and then one that does.
    std::string Line(int length) {
        if (Chance(8)) {
            static const char* const commands[] = {"h", "bf 10 1f 41", "d 0 1f", "e 100", "m 200", "l 0 3", "?"};
            return commands[Pick(7)];
        }
        std::string line = "q";
        for (int i = 1; i < length; ++i) line += Character();
        return line;
    }
    // A text to paste: a few lines, any line end; `big` ones longer than the console types at
    // a time.
    std::string Pasted(bool big) {
        std::string text;
        const int lines = 1 + Pick(big ? 12 : 3);
        for (int i = 0; i < lines; ++i) {
            text += Line(big ? Length() : Pick(6) == 0 ? Length() : Pick(30));
            if (i + 1 < lines || Chance(50)) text += LineEnd();
        }
        while (big && static_cast<int>(text.size()) < kBigPaste) text += Line(Length()) + LineEnd();
        return text;
    }

    // A place in the shown text: at, before or after a display break or a line end, or anywhere.
    int Place() {
        const QString shown = ShownText();
        const int size = static_cast<int>(shown.size());
        if (Chance(40)) {
            const std::vector<int> breaks = Breaks();
            if (!breaks.empty()) {
                const int at = ToShownPlace(breaks[static_cast<std::size_t>(Pick(static_cast<int>(breaks.size())))]);
                return std::clamp(at + Pick(5) - 2, 0, size);
            }
        }
        if (Chance(30)) {
            const qsizetype end = shown.indexOf(u'\n', Pick(size + 1));
            return end < 0 ? size : std::min(size, static_cast<int>(end) + Pick(3) - 1);
        }
        return Pick(size + 1);
    }
    // The display breaks of the screen's document, ascending.
    std::vector<int> Breaks() const {
        std::vector<int> breaks;
        for (QTextBlock b = screen_->document()->begin().next(); b.isValid(); b = b.next())
            if (DisplayBreaks::Continues(b)) breaks.push_back(b.position() - 1);
        return breaks;
    }
    int ToShownPlace(int position) const {
        const std::vector<int> breaks = Breaks();
        return position - static_cast<int>(std::lower_bound(breaks.begin(), breaks.end(), position) - breaks.begin());
    }
    int ToDocumentPlace(int shown) const {
        int position = shown;
        for (int b : Breaks()) {
            if (b > position) break;
            ++position;
        }
        return position;
    }
    QString ShownText() const { return long_line_edits::ShownText(*screen_->document()); }
    // What the window shows of the screen's text [start, end): what a copy of it gives.
    QString ShownBetween(int start, int end) {
        const int from = ShownAt(Text(), start), to = ShownAt(Text(), end);
        return ShownText().mid(from, to - from);
    }

    // The user's selection on the view, from `anchor` to `position` in the shown text; the
    // window's console then has it as [start, end).
    std::pair<int, int> Select() {
        const int anchor = Place(), position = Chance(20) ? anchor : Place();
        QTextCursor c = screen_->textCursor();
        c.setPosition(ToDocumentPlace(anchor));
        c.setPosition(ToDocumentPlace(position), QTextCursor::KeepAnchor);
        screen_->setTextCursor(c);
        log_ += " select(" + std::to_string(anchor) + "," + std::to_string(position) + ")";
        return {TextAt(Text(), std::min(anchor, position)), TextAt(Text(), std::max(anchor, position))};
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        SendDesktopKey(screen_, key, modifiers, text);
    }
    // Delete, the keypad's Delete, Shift+Delete, Ctrl+Delete or Ctrl+BackSpace: the edit it makes.
    ScreenEdit ScreenKey() {
        const int kind = Pick(3);
        if (AddedChance(40)) {
            const bool forward = AddedChance(50);
            Press(forward ? Qt::Key_Delete : Qt::Key_Backspace, Qt::ControlModifier, {});
            log_ += forward ? " Ctrl+Delete" : " Ctrl+BackSpace";
            return forward ? ScreenEdit::WordForward : ScreenEdit::WordBack;
        }
        switch (kind) {
        case 0:
            Press(Qt::Key_Delete, Qt::NoModifier, {});
            log_ += " Delete";
            return ScreenEdit::Delete;
        case 1:
            Press(Qt::Key_Delete, Qt::KeypadModifier, {});
            log_ += " keypad-Delete";
            return ScreenEdit::Delete;
        default:
            Press(Qt::Key_Delete, Qt::ShiftModifier, {});
            log_ += " Shift+Delete";
            return ScreenEdit::Cut;
        }
    }
    // A key that types or edits at the end: sent to the window, its code given.
    int TypingKey() {
        switch (Pick(10)) {
        case 0:
            Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            log_ += " Enter";
            return 13;
        case 1:
            Press(Qt::Key_Return, Qt::ControlModifier, {});
            log_ += " Ctrl+Enter";
            return 10;
        case 2:
            Press(Qt::Key_Backspace, Qt::NoModifier, {});
            log_ += " BackSpace";
            return 8;
        default: {
            const char c = Character();
            if (AddedChance(25)) return Compose();
            Type(c);
            log_ += c == '\t' ? " Tab" : " type";
            return static_cast<unsigned char>(c);
        }
        }
    }
    // A character the desktop composes from a dead key and a letter, as the input method
    // commits it, at times after a preedit showing the dead key: its code in the screen's
    // code page ("?" for one the page lacks).
    int Compose() {
        struct Composed {
            const char16_t* character;
            const char16_t* dead;
            unsigned char code;
        };
        static constexpr Composed composed[] = {{u"\u00EA", u"^", 0xEA}, {u"\u00E9", u"\u00B4", 0xE9}, {u"\u00E0", u"`", 0xE0},
                                                {u"^", u"^", '^'},        {u"`", u"`", '`'},           {u"\u0175", u"^", '?'}};
        const Composed& c = composed[AddedPick(static_cast<int>(std::size(composed)))];
        SendComposedText(screen_, QString::fromUtf16(c.character), AddedChance(50) ? QString::fromUtf16(c.dead) : QString());
        log_ += " compose";
        return c.code;
    }
    void Type(char c) {
        if (c == '\t') Press(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        else Press(Qt::Key_A, Qt::NoModifier, FromScreenText(std::string(1, c)));
    }
    void ClipboardKey(int code) {
        if (code == kPaste && AddedChance(30)) {
            // The desktop's other paste key.
            Press(Qt::Key_Insert, Qt::ShiftModifier, {});
            log_ += " Shift+Insert";
            return;
        }
        Press(static_cast<Qt::Key>(Qt::Key_A + code - 1), Qt::ControlModifier, {});
        log_ += code == kCopy ? " Ctrl+C" : code == kCut ? " Ctrl+X" : " Ctrl+V";
    }

    void SetClipboard(const std::string& text) {
        QApplication::clipboard()->setText(FromScreenText(text));
        clipboard_ = QApplication::clipboard()->text();
    }
    bool Step() {
        const int kind = Pick(further_ ? 24 : 20);
        if (kind >= 20) {
            // Delete, Shift+Delete or the keypad's Delete on a selection or at a caret.
            const auto [start, end] = Select();
            const QString selected = ShownBetween(start, end);
            if (plain_.ScreenKey(ScreenKey(), start, end)) clipboard_ = selected;
        } else if (kind < 5) {
            for (int n = 1 + Pick(6); n > 0; --n) plain_.Key(TypingKey(), 0, 0);
        } else if (kind < 7) {
            // A command line, typed.
            const std::string line = Line(Pick(20));
            for (const char c : line) {
                Type(c);
                plain_.Key(static_cast<unsigned char>(c), 0, 0);
            }
            Press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            plain_.Key(13, 0, 0);
            log_ += " line(" + line.substr(0, 12) + ")";
        } else if (kind < 11) {
            const auto [start, end] = Select();
            const QString selected = ShownBetween(start, end);
            const int code = Chance(60) ? kCopy : kCut;
            ClipboardKey(code);
            // A copy gives what is shown selected.
            if (plain_.Key(code, start, end)) clipboard_ = selected;
        } else if (kind < 13) {
            const std::string text = Pasted(false);
            SetClipboard(text);
            ClipboardKey(kPaste);
            plain_.Key(kPaste, 0, 0, text);
        } else if (kind < 17) {
            return LongPaste();
        } else {
            for (int n = 1 + Pick(4); n > 0; --n) Output(Chance(30));
        }
        return true;
    }

    // Output of the console's own: pieces with line ends of every kind, long lines, and a CR
    // LF placed where a trim will end between its CR and its LF.
    void Output(bool aimed) {
        std::string piece;
        if (aimed) {
            // Trims take 999 characters at a time from the top: a CR at 998 modulo 999 is
            // last of one, its LF first after it.
            const int length = Console().Screen.Length();
            const int at = length > 32000 ? length - 999 : length;
            piece = std::string(static_cast<std::size_t>(((998 - at) % 999 + 999) % 999), 'x') + "\r\n";
            log_ += " aimed-output";
        } else {
            for (int n = 1 + Pick(5); n > 0; --n) {
                piece += Line(Chance(20) ? Length() : Pick(70));
                const int end = Pick(6);
                piece += end < 3 ? "\r\n" : end == 3 ? "\r" : end == 4 ? "\n" : "";
            }
            log_ += " output";
        }
        const bool line = Chance(50);
        for (DebugConsole* console : {&Console(), &plain_.console}) {
            if (line) console->PrintLine({piece});
            else console->PrintText({piece});
        }
    }

    // A paste longer than is typed at a time, and keys, selections and pastes made while it
    // goes in. The plain console takes the paste whole at once and each key when it is made;
    // a selection made on the window's screen is found on its text through the trims each
    // made since the paste began and the edits the plain one made since its paste. The rest
    // of the paste goes in at the window's end, after a selection that starts there (an
    // empty one too) and before one that ends there.
    bool LongPaste() {
        const std::string text = Pasted(true);
        SetClipboard(text);
        const int droppedBefore = dropped_;
        plain_.Edits.clear();
        plain_.Key(kPaste, 0, 0, text);
        const int plainEnd = static_cast<int>(plain_.console.Screen.Text().size());
        int plainDropped = 0;
        for (const Edit& e : plain_.Edits)
            if (e.Position == 0 && e.Inserted == 0) plainDropped += e.Removed;
        plain_.Edits.clear();
        ClipboardKey(kPaste);
        log_ += "(" + std::to_string(text.size()) + ")";
        if (oneTurn_ && !window_->Pasting())
            return Fail(step_, "a paste of " + std::to_string(text.size()) + " characters went in at once");
        const auto onPlain = [&](std::pair<int, int> range, int windowEnd) {
            const int behind = plainDropped - (dropped_ - droppedBefore);
            int start = range.first == windowEnd ? plainEnd : std::max(0, range.first - behind);
            int end = std::max(0, range.second - behind);
            for (const Edit& e : plain_.Edits) {
                start = StartAfter(start, e);
                end = EndAfter(end, e);
            }
            return std::pair(start, std::max(start, end));
        };
        bool pasted = false;  // a further paste waits: the first may end no sooner than the keys
        for (int n = 1 + Pick(6); n > 0; --n) {
            // While the first paste goes in, a selection is found on the plain text as above.
            const bool first = Console().Pasting() && !pasted;
            const int kind = Pick(further_ ? 14 : 12);
            if (kind < 5) {
                plain_.Key(TypingKey(), 0, 0);
            } else if (kind >= 12 && first) {
                // Delete, Shift+Delete or the keypad's Delete waits too; what the cut copies
                // leaves at once.
                const std::pair<int, int> range = Select();
                const int windowEnd = static_cast<int>(Text().size());
                const QString selected = ShownBetween(range.first, range.second);
                const ScreenEdit edit = ScreenKey();
                if (edit == ScreenEdit::Cut && !selected.isEmpty()) clipboard_ = selected;
                const auto [start, end] = onPlain(range, windowEnd);
                plain_.ScreenKey(edit, start, end);
            } else if (kind < 8 && first) {
                const std::pair<int, int> range = Select();
                const int windowEnd = static_cast<int>(Text().size());
                const QString shown = ShownText();
                const int code = kind == 5 ? 0 : kind == 6 ? kCopy : kCut;
                if (code == 0) {
                    const auto [start, end] = onPlain(range, windowEnd);
                    plain_.console.Screen.Select(start, end - start);
                    continue;
                }
                ClipboardKey(code);
                // What is shown selected leaves at once.
                const int from = ShownAt(Text(), range.first), to = ShownAt(Text(), range.second);
                if (to > from) clipboard_ = shown.mid(from, to - from);
                const auto [start, end] = onPlain(range, windowEnd);
                plain_.Key(code, start, end);
            } else if (kind < 10) {
                const std::string more = Pasted(Chance(30));
                SetClipboard(more);
                ClipboardKey(kPaste);
                plain_.Key(kPaste, 0, 0, more);
                pasted = true;
                log_ += "(" + std::to_string(more.size()) + ")";
            } else if (!pasted) {
                QCoreApplication::processEvents();
                log_ += " turn";
            }
        }
        return true;
    }

    bool Settle(int step) {
        for (int turns = 0; window_->Pasting(); ++turns) {
            if (turns > 100000) return Fail(step, "a paste never ended");
            QCoreApplication::processEvents();
        }
        return true;
    }

    bool Check(int step) {
        const std::string& text = Text();
        const RichText& plain = plain_.console.Screen;
        if (text != plain.Text())
            return Fail(step, "the console's text is not the one the keys give" + TextDifference(Shown(text), Shown(plain.Text())));
        const QString shown = ShownText();
        if (shown != Shown(text)) return Fail(step, "the screen does not show the console's text" + TextDifference(shown, Shown(text)));
        for (QTextBlock b = screen_->document()->begin(); b.isValid(); b = b.next())
            if (b.length() - 1 > DisplayBreaks::kShownLine) return Fail(step, "a paragraph longer than display breaks allow");
        const RichText& screen = Console().Screen;
        if (screen.SelStart() != plain.SelStart() || screen.SelLength() != plain.SelLength())
            return Fail(step, "the selection is at " + std::to_string(screen.SelStart()) + "+" + std::to_string(screen.SelLength()) +
                                  ", the keys give " + std::to_string(plain.SelStart()) + "+" + std::to_string(plain.SelLength()));
        const QTextCursor c = screen_->textCursor();
        const int from = ToShownPlace(c.selectionStart()), to = ToShownPlace(c.selectionEnd());
        const int wantFrom = ShownAt(text, plain.SelStart()), wantTo = ShownAt(text, plain.SelStart() + plain.SelLength());
        if (from != wantFrom || to != wantTo)
            return Fail(step, "the screen shows " + std::to_string(from) + "-" + std::to_string(to) + " selected, the console " +
                                  std::to_string(wantFrom) + "-" + std::to_string(wantTo));
        if (clipboard_ && QApplication::clipboard()->text() != *clipboard_)
            return Fail(step, "the clipboard is not what was shown selected" + TextDifference(QApplication::clipboard()->text(), *clipboard_));
        return true;
    }

    bool Fail(int step, const std::string& why) {
        ADD_FAILURE() << "seed " << seed_ << ", step " << step << " (" << log_ << "): " << why;
        failed_ = step;
        return false;
    }

    Rig rig_;
    std::unique_ptr<DebugConsoleWindow> window_;
    RichTextView* screen_ = nullptr;
    Plain plain_;
    std::mt19937 random_;
    std::mt19937 added_;
    unsigned seed_;
    bool oneTurn_ = false;
    bool further_ = false;  // a step after the first ones
    int step_ = 0;
    std::optional<int> failed_;
    int dropped_ = 0;                 // what trims took from the window's screen
    std::optional<QString> clipboard_;  // what the clipboard should hold
    std::string log_;
};

// Random sequences of keys, selections, copies, cuts, pastes, keys during long pastes and
// output over the console's screen, each checked against the console fed each paste whole.
TEST(ConsoleEditsTest, RandomEditsLeaveTheScreenAsTheKeysWithEachPasteWhole) {
    // Seeds that once failed, each a selection left empty at the screen's end while a paste
    // goes in, which the rest of the paste goes in before.
    RunEditSeeds(200, {1049, 2413, 3183, 3793, 4740, 5346, 5983, 6795, 8921},
                 [](unsigned seed) { return Sequence(seed).Run(10); });
}

}  // namespace
}  // namespace navo::testing

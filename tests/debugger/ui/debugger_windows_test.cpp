// The debugger's windows on the off-screen platform: the console as the user types into
// it, pastes into it, copies from it and closes it or types during a command, the breakpoint editor's boxes, the trace window's
// rebuilds and files, the display window's edits, and the items that open them.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTextBlock>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "console_fixture.h"
#include "core/util/ui/font_dialog.h"
#include "debugger/ui/debugger_windows.h"
#include "testkit/desktop_keys.h"
#include "testkit/file_bytes.h"
#include "testkit/wait_until.h"

namespace navo::testing {
namespace {

class DebuggerWindowsTest : public ::testing::Test {
protected:
    DebuggerWindowsTest() : m(host), dis(m), control(m) {
        m.AttachPorts(&ports);
        for (QAction*& item : items) item = new QAction(&owner);
        windows = std::make_unique<DebuggerWindows>(m, dis, control,
                                                    DebuggerItems{*items[0], *items[1], *items[2], *items[3]});
        m.AttachDebugger(windows.get());
    }
    ~DebuggerWindowsTest() override {
        m.AttachDebugger(nullptr);
        windows.reset();
        m.AttachPorts(nullptr);
    }
    static QString ViewText(const QWidget* window, const char* name) {
        auto* view = window->findChild<QTextEdit*>(QString::fromLatin1(name));
        return view == nullptr ? QString() : view->toPlainText();
    }
    static QString ModelText(const RichText& text) {
        QString t = FromScreenText(text.Text());
        return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    template <typename T>
    static T* Find(const QWidget* window, const QString& name) {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    ConsolePlatform host;
    Machine m;
    RecordingPorts ports;
    Disassembler dis;
    FakeControl control;
    QObject owner;
    std::array<QAction*, 4> items{};
    std::unique_ptr<DebuggerWindows> windows;
};

TEST_F(DebuggerWindowsTest, ConsoleTakesTypedLinesAndShowsTheScreen) {
    m.Mem.At(0x100, 0) = 0x41;
    windows->ShowConsole(true);
    DebugConsoleWindow* w = windows->Console();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(items[3]->isChecked());
    EXPECT_EQ(w->windowTitle(), " Debug Console");
    auto* screen = Find<QTextEdit>(w, "txtScreen");
    QTest::keyClicks(screen, "d 100 10f");
    QTest::keyClick(screen, Qt::Key_Return);
    const std::string& text = w->Console().Screen.Text();
    EXPECT_NE(text.find("\xBB" "d 100 10f\r\n0100 41 00"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 3), "\r\n\xBB");
    EXPECT_EQ(screen->toPlainText(), ModelText(w->Console().Screen));
    // Backspace takes back the last character, prompt included.
    QTest::keyClick(screen, Qt::Key_Backspace);
    EXPECT_EQ(screen->toPlainText(), ModelText(w->Console().Screen));
    EXPECT_NE(w->Console().Screen.Text().back(), '\xBB');
    // Closing unchecks the item; the state is gone with the window.
    w->close();
    QApplication::processEvents();
    EXPECT_FALSE(items[3]->isChecked());
    EXPECT_EQ(windows->Console(), nullptr);
}

// Ctrl+V types the clipboard's text: each of its lines runs, in order, whatever ends it (CR
// LF, LF, CR, U+2028, U+2029); a key typed while a
// long paste is typed waits and lands after the whole paste. A line far longer than a text control lays out quickly is
// shown as several paragraphs and held whole; a copy, whichever way it is made, gives the
// screen's text with LF line ends.
TEST_F(DebuggerWindowsTest, ConsolePasteRunsItsLinesAndCopiesGiveTheSameText) {
    windows->ShowConsole(true);
    DebugConsoleWindow* w = windows->Console();
    ASSERT_NE(w, nullptr);
    auto* screen = Find<RichTextView>(w, "txtScreen");
    DebugConsole& console = w->Console();
    QApplication::clipboard()->setText(
        QStringLiteral("bf 0 f 41\r\nbf 10 1f 42\nbf 20 2f 43\rbf 30 3f 44\u2028bf 40 4f 45\u2029bf 50 5f 46"));
    QTest::keyClick(screen, Qt::Key_V, Qt::ControlModifier);
    for (int line = 0; line < 5; ++line) EXPECT_EQ(m.Mem.At(static_cast<uint32_t>(16 * line + 15), 0), 0x41 + line) << line;
    EXPECT_EQ(m.Mem.At(0x50, 0), 0) << "the last line waits for Enter";
    QTest::keyClick(screen, Qt::Key_Return);
    EXPECT_EQ(m.Mem.At(0x5F, 0), 0x46);
    EXPECT_EQ(screen->toPlainText().toStdString(), ModelText(console.Screen).toStdString());

    // A long paste of commands is typed a piece at a time; a key typed meanwhile waits for
    // all of it.
    QString lines;
    for (int i = 0; i < 20000; ++i) lines += QStringLiteral("bf 100 100 %1\n").arg(i % 256, 2, 16, QLatin1Char('0'));
    QApplication::clipboard()->setText(lines);
    QTest::keyClick(screen, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(w->Pasting()) << "all of it went in at once";
    QTest::keyClick(screen, Qt::Key_X);
    EXPECT_NE(console.Screen.Text().back(), 'x') << "the key went in before the rest of the paste";
    ASSERT_TRUE(testing::WaitUntil([&] {
        QApplication::processEvents();
        return !w->Pasting();
    }));
    EXPECT_EQ(m.Mem.At(0x100, 0), 19999 % 256) << "the paste stopped short";
    const std::string stopped = console.Screen.Text();
    EXPECT_EQ(stopped.substr(stopped.size() - 2), "\xBB" "x");

    // One line of 100 000 characters: typed whole, no paragraph of the view longer than
    // a display break allows, the view's caret at the model's.
    QTest::keyClick(screen, Qt::Key_Return);  // the line the paste left, with the "x"
    const std::string line(100000, 'B');
    QApplication::clipboard()->setText(QString::fromStdString(line));
    QTest::keyClick(screen, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(testing::WaitUntil([&] {
        QApplication::processEvents();
        return !console.Pasting();
    }));
    const std::string& text = console.Screen.Text();
    ASSERT_GE(text.size(), line.size() + 1);
    EXPECT_TRUE(text.substr(text.size() - line.size() - 1) == "\xBB" + line);
    int longest = 0;
    for (QTextBlock b = screen->document()->begin(); b.isValid(); b = b.next()) longest = std::max(longest, b.length() - 1);
    EXPECT_LE(longest, DisplayBreaks::kShownLine);
    EXPECT_EQ(screen->textCursor().position(), screen->document()->characterCount() - 1);

    // A selection across line ends and display breaks, copied with Ctrl+C and with the
    // control's own copy (its context menu's Copy, a drag and the X selection use the same).
    console.Screen.Select(static_cast<int>(stopped.size()) - 40, console.Screen.Length() - 50000 - static_cast<int>(stopped.size()) + 40);
    screen->SyncCursor();
    const QString expected = FromScreenText(console.Screen.SelText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ASSERT_TRUE(expected.contains(u'\n'));
    QTest::keyClick(screen, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text() == expected) << "Ctrl+C";
    QApplication::clipboard()->clear();
    screen->copy();
    EXPECT_TRUE(QApplication::clipboard()->text() == expected) << "the control's copy";
    // A selection the user makes in the view reaches the model as the same characters.
    QTextCursor c = screen->textCursor();
    c.movePosition(QTextCursor::End);
    c.setPosition(screen->document()->characterCount() - 1 - 30000, QTextCursor::KeepAnchor);
    screen->setTextCursor(c);
    const qsizetype breaks = c.selectedText().count(QChar::ParagraphSeparator);
    EXPECT_GT(breaks, 0);
    EXPECT_TRUE(console.Screen.SelText() == std::string(static_cast<std::size_t>(30000 - breaks), 'B'))
        << console.Screen.SelText().size() << " characters";
    QApplication::clipboard()->clear();

    // Left and Right, Shift too, step over a display break with the character beyond it:
    // each press moves the model's caret by one.
    const int breakAt = screen->document()->lastBlock().position() - 1;
    c.setPosition(breakAt - 3);
    screen->setTextCursor(c);
    const int start = console.Screen.SelStart();
    for (int i = 0; i < 6; ++i) QTest::keyClick(screen, Qt::Key_Right);
    EXPECT_EQ(console.Screen.SelStart(), start + 6);
    EXPECT_EQ(screen->textCursor().position(), breakAt + 4);
    for (int i = 0; i < 6; ++i) QTest::keyClick(screen, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(console.Screen.SelStart(), start);
    EXPECT_EQ(console.Screen.SelLength(), 6);
    EXPECT_EQ(screen->textCursor().position(), breakAt - 3);
    screen->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("BBBBBB"));
    QApplication::clipboard()->clear();
}

// The console's Font item offers the fixed-pitch fonts with name, style and size, the four
// attributes it stores, and no effects; the screen takes those four.
TEST_F(DebuggerWindowsTest, ConsoleFontDialogKeepsToTheFourStoredAttributes) {
    windows->ShowConsole(true);
    DebugConsoleWindow* w = windows->Console();
    ASSERT_NE(w, nullptr);
    auto* screen = Find<QTextEdit>(w, "txtScreen");
    QString family;
    bool effects = true;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<FontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no font dialog";
        effects = d->findChild<QWidget*>("fraEffects") != nullptr || d->findChild<QWidget*>("chkUnderline") != nullptr;
        auto* families = d->findChild<QListWidget*>("lstFontName");
        ASSERT_TRUE(families != nullptr && families->count() > 0);
        family = families->item(families->count() - 1)->text();
        families->setCurrentRow(families->count() - 1);
        d->findChild<QListWidget*>("lstFontStyle")->setCurrentRow(3);  // Bold Italic
        d->findChild<QLineEdit*>("txtFontSize")->setText("11.5");
        d->accept();
    });
    w->findChild<QAction*>("mnuFont")->trigger();
    EXPECT_FALSE(effects);
    EXPECT_TRUE(QFontDatabase::isFixedPitch(family)) << family.toStdString();
    const QFont font = screen->font();
    EXPECT_EQ(font.family(), family);
    EXPECT_EQ(font.pointSizeF(), 11.5);
    EXPECT_TRUE(font.bold() && font.italic() && !font.underline() && !font.strikeOut());
    EXPECT_EQ(host.ReadSetting("DebugConsole", "FontName", ""), family.toStdString());
    EXPECT_EQ(host.ReadSetting("DebugConsole", "FontSize", ""), "11.5");
    EXPECT_EQ(host.ReadSetting("DebugConsole", "FontBold", ""), "True");
    EXPECT_EQ(host.ReadSetting("DebugConsole", "FontItalic", ""), "True");
}

// Keys typed while a paste goes in wait for it, but a key typed while a command of the
// paste waits in a yield only asks the command to stop: the paste ends there, and the keys
// waiting for it are dropped with its rest.
TEST_F(DebuggerWindowsTest, AKeyDuringAPastedCommandStopsTheCommandAndThePaste) {
    windows->ShowConsole(true);
    DebugConsoleWindow* w = windows->Console();
    ASSERT_NE(w, nullptr);
    auto* screen = Find<RichTextView>(w, "txtScreen");
    w->SetPasteSlice(0);  // a piece of the paste at each turn of the event loop
    int rows = 0;
    control.OnYield = [&] {
        if (++rows == 2) QTest::keyClick(screen, Qt::Key_Z);  // between two rows of the dump
    };
    QApplication::clipboard()->setText(QStringLiteral("bf 0 0 41\nd 0 ff\nbf 1 1 42\n"));
    QTest::keyClick(screen, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(w->Pasting());
    QTest::keyClick(screen, Qt::Key_Q);  // waits for the paste
    ASSERT_TRUE(testing::WaitUntil([&] {
        QApplication::processEvents();
        return !w->Pasting();
    }));
    EXPECT_EQ(rows, 2) << "the dump went on";
    EXPECT_EQ(m.Mem.At(0, 0), 0x41);
    EXPECT_EQ(m.Mem.At(1, 0), 0) << "the paste went on after the dump";
    const std::string& text = w->Console().Screen.Text();
    EXPECT_EQ(text.substr(text.size() - 3), "\r\n\xBB") << "a key was typed";
}

// Each key a desktop (X) sends with a text, on the screen "»ab", CR LF, "»cd": a key that
// gives a character (a letter, AltGr's, the keypad's digit with Num Lock on, Ctrl and a
// letter) is the console's, typed at the end; every other (Delete, which X gives DEL, the
// keypad's Delete, Insert, the keypad without Num Lock, Ctrl or Alt with a key that gives
// no letter, a modifier alone) is the screen's: Delete removes the selection or the
// character after the caret (a line end as one), Shift+Delete cuts the selection,
// Ctrl+Delete and Ctrl+BackSpace delete a word on or back (a line end as one), Shift+Insert
// pastes as Ctrl+V does, and the others leave the text and the caret as they were. No DEL
// character is ever typed.
TEST_F(DebuggerWindowsTest, ConsoleTypesOnlyTheKeysThatGiveACharacter) {
    windows->ShowConsole(true);
    DebugConsoleWindow* w = windows->Console();
    ASSERT_NE(w, nullptr);
    auto* screen = Find<RichTextView>(w, "txtScreen");
    RichText& text = w->Console().Screen;
    const std::string start = "\xBB" "ab\r\n\xBB" "cd";
    const int end = static_cast<int>(start.size());
    struct Key {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;  // as X gives it
        int from, to;  // the selection before the key
        std::string after;
        int caret;  // after the key, nothing selected
        const char* copied = nullptr;
    };
    const Key keys[] = {
        {"Delete", Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7F"), 1, 1, "\xBB" "b\r\n\xBB" "cd", 1},
        {"Delete at a line end", Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7F"), 3, 3, "\xBB" "ab\xBB" "cd", 3},
        {"Delete on a selection", Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7F"), 1, 6, "\xBB" "cd", 1},
        {"Delete at the end", Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7F"), end, end, start, end},
        {"the keypad's Delete", Qt::Key_Delete, Qt::KeypadModifier, QString(), 2, 2, "\xBB" "a\r\n\xBB" "cd", 2},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, QStringLiteral("\x7F"), 6, 8, "\xBB" "ab\r\n\xBB", 6, "cd"},
        {"Shift+Delete at a caret", Qt::Key_Delete, Qt::ShiftModifier, QStringLiteral("\x7F"), 6, 6, start, 6},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier, QStringLiteral("\x7F"), 1, 1, "\xBB\r\n\xBB" "cd", 1},
        {"Ctrl+Delete at a line end", Qt::Key_Delete, Qt::ControlModifier, QStringLiteral("\x7F"), 3, 3, "\xBB" "ab\xBB" "cd", 3},
        {"Ctrl+Delete on a selection", Qt::Key_Delete, Qt::ControlModifier, QStringLiteral("\x7F"), 2, 7, "\xBB" "ad", 2},
        {"Ctrl+BackSpace", Qt::Key_Backspace, Qt::ControlModifier, QStringLiteral("\b"), 3, 3, "\r\n\xBB" "cd", 0},
        {"Ctrl+BackSpace at a line start", Qt::Key_Backspace, Qt::ControlModifier, QStringLiteral("\b"), 5, 5, "\xBB" "ab\xBB" "cd", 3},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, QString(), 1, 1, start + "before", end + 6},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, QStringLiteral("1"), 1, 1, start, 1},
        {"Alt+1", Qt::Key_1, Qt::AltModifier, QStringLiteral("1"), 1, 1, start, 1},
        {"Ctrl+8", Qt::Key_8, Qt::ControlModifier, QStringLiteral("\x7F"), 1, 1, start, 1},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, QString(), 1, 1, start, 1},
        {"the keypad's 5 without Num Lock", Qt::Key_Clear, Qt::KeypadModifier, QString(), 1, 1, start, 1},
        {"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, QString(), 1, 1, start, 1},
        {"Alt+A", Qt::Key_A, Qt::AltModifier, QStringLiteral("a"), 1, 1, start, 1},
        {"Ctrl+2", Qt::Key_2, Qt::ControlModifier, QString(QChar(0)), 1, 1, start, 1},
        {"a", Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), 1, 1, start + "a", end + 1},
        {"the keypad's 5 with Num Lock", Qt::Key_5, Qt::KeypadModifier, QStringLiteral("5"), 1, 1, start + "5", end + 1},
        {"AltGr+Q as X gives it", Qt::Key_At, Qt::GroupSwitchModifier, QStringLiteral("@"), 1, 1, start + "@", end + 1},
        {"AltGr+E as Ctrl+Alt", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("\u20AC"), 1, 1, start + "\x80", end + 1},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), 1, 1, start, end},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.what);
        text.Clear();
        text.Insert(start);
        text.Select(k.from, k.to - k.from);
        screen->SyncCursor();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(screen, &press);
        EXPECT_EQ(text.Text(), k.after);
        EXPECT_EQ(text.SelStart(), k.caret);
        EXPECT_EQ(text.SelLength(), 0);
        EXPECT_EQ(screen->toPlainText(), ModelText(text));
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(k.copied != nullptr ? k.copied : "before"));
    }
    QApplication::clipboard()->clear();
}

// A character the desktop composes (a dead key then a letter) comes as an input method's
// commit string, maybe after a preedit: each window takes it as the key that types it, and
// no view puts it, or a preedit, into its text by itself. The console types it at the end
// in its code page ("?" for a character the page lacks); the hex pane takes a hex digit and
// refuses the rest, writing nothing and staying on its digits; the character pane writes the
// character's code; the location pane and the trace page keep their text.
TEST_F(DebuggerWindowsTest, ComposedCharactersAreTypedAsTheirKeysAndNeverPutInAView) {
    windows->ShowConsole(true);
    DebugConsoleWindow* console = windows->Console();
    ASSERT_NE(console, nullptr);
    auto* screen = Find<RichTextView>(console, "txtScreen");
    RichText& text = console->Console().Screen;
    const std::string start = "\xBB" "ab\r\n\xBB" "cd";
    struct Composed {
        QString commit, preedit;
        std::string typed;
    };
    const Composed composed[] = {
        {QStringLiteral("\u00EA"), QStringLiteral("^"), "\xEA"},
        {QStringLiteral("\u00E9"), {}, "\xE9"},
        {QStringLiteral("^"), QStringLiteral("^"), "^"},
        {QStringLiteral("\u00EA\u20AC"), {}, "\xEA\x80"},
        {QStringLiteral("\u0175"), {}, "?"},
        {QString::fromUcs4(U"\U0001F600"), {}, "?"},
        {QStringLiteral("\x01"), {}, ""},
        {{}, QStringLiteral("^"), ""},
    };
    for (const Composed& c : composed) {
        SCOPED_TRACE(c.commit.toStdString() + " after the preedit " + c.preedit.toStdString());
        text.Clear();
        text.Insert(start);
        text.Select(1, 0);
        screen->SyncCursor();
        SendComposedText(screen, c.commit, c.preedit);
        EXPECT_EQ(text.Text(), start + c.typed);
        EXPECT_EQ(screen->toPlainText(), ModelText(text));
    }

    windows->ShowDisplay(true);
    DisplayWindow* display = windows->Display();
    ASSERT_NE(display, nullptr);
    Find<QAction>(display, "mnuAllowModify")->trigger();
    auto* hex = Find<RichTextView>(display, "txtDisplay");
    auto* ascii = Find<RichTextView>(display, "txtAscii");
    auto* location = Find<RichTextView>(display, "txtLocation");
    // 1 2 é 3 4 in the hex pane: é is no hex digit, and the digits after it go on where they were.
    hex->setFocus();
    QTest::keyClicks(hex, "12");
    SendComposedText(hex, QStringLiteral("\u00E9"), QStringLiteral("\u00B4"));
    QTest::keyClicks(hex, "34");
    SendComposedText(hex, QStringLiteral("a"));
    EXPECT_EQ(m.Mem.At(0, 0), 0x12);
    EXPECT_EQ(m.Mem.At(1, 0), 0x34);
    EXPECT_EQ(m.Mem.At(2, 0), 0xA0) << "a composed hex digit is typed";
    EXPECT_EQ(hex->toPlainText(), ModelText(display->Model().Hex));
    QTextCursor at = ascii->textCursor();
    at.setPosition(4);
    ascii->setTextCursor(at);
    SendComposedText(ascii, QStringLiteral("\u00E9"), QStringLiteral("\u00B4"));
    SendComposedText(ascii, QStringLiteral("^"), QStringLiteral("^"));
    EXPECT_EQ(m.Mem.At(4, 0), 0xE9);
    EXPECT_EQ(m.Mem.At(5, 0), 0x5E);
    EXPECT_EQ(ascii->toPlainText(), ModelText(display->Model().Ascii));
    const QString where = location->toPlainText();
    SendComposedText(location, QStringLiteral("\u00EA"), QStringLiteral("^"));
    EXPECT_EQ(location->toPlainText(), where);

    windows->ShowTrace(true);
    TraceWindow* trace = windows->Trace();
    ASSERT_NE(trace, nullptr);
    auto* page = Find<QTextEdit>(trace, "txtPage");
    const QString shown = page->toPlainText();
    SendComposedText(page, QStringLiteral("\u00EA"), QStringLiteral("^"));
    EXPECT_EQ(page->toPlainText(), shown);
}

// Ctrl+Delete and Ctrl+BackSpace reach where the word moves of Qt's own text control reach
// in the same line, in lines longer than the piece around the caret looked at first: one
// word of 10,000 characters, two long words either side of a blank, separators and blanks at
// the piece's edge.
TEST(WordDeletionTest, ReachesWhereATextControlsWordMovesReach) {
    const std::string lines[] = {
        std::string(10000, 'x'),
        std::string(5000, 'x') + " " + std::string(5000, 'y'),
        std::string(4090, 'a') + ".,  " + std::string(4200, 'b') + " \xE9t\xE9",
        "\xBB" "ab cd.ef  gh-(ij)",
    };
    for (const std::string& line : lines) {
        QPlainTextEdit plain;
        plain.setPlainText(FromScreenText(line));
        const int size = static_cast<int>(line.size());
        for (int caret : {0, 1, 3, 7, 4090, 4093, 4094, 4096, 4097, 5000, 5001, 8000, size - 3, size - 1, size}) {
            if (caret < 0 || caret > size) continue;
            for (const bool forward : {true, false}) {
                QTextCursor c(plain.document());
                c.setPosition(caret);
                c.movePosition(forward ? QTextCursor::NextWord : QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
                EXPECT_EQ(WordDeletionEnd(line, caret, forward), c.position())
                    << "line of " << size << ", caret " << caret << (forward ? ", Ctrl+Delete" : ", Ctrl+BackSpace");
            }
        }
    }
}

TEST_F(DebuggerWindowsTest, ClosingTheConsoleDuringACommandWaitsForIt) {
    windows->ShowConsole(true);
    QPointer<DebugConsoleWindow> w = windows->Console();
    auto* screen = Find<QTextEdit>(w, "txtScreen");
    int rows = 0;
    control.OnYield = [&] {
        if (++rows == 2) w->close();  // the window is closed between two rows of a dump
    };
    QTest::keyClicks(screen, "d 0 ff");
    QTest::keyClick(screen, Qt::Key_Return);
    EXPECT_EQ(rows, 2);  // the dump stopped at its next row
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(items[3]->isChecked());
}

TEST_F(DebuggerWindowsTest, BreakpointWindowArmsTheTablesThroughItsBoxes) {
    windows->ShowBreakPoints(true);
    BreakpointWindow* w = windows->BreakPoints();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Breakpoints");
    QLineEdit* address = w->Text(BreakText::DataPoint, 1);
    EXPECT_EQ(address->text(), "0");
    address->selectAll();
    QTest::keyClicks(address, "12g");
    EXPECT_EQ(address->palette().color(QPalette::Text), QColor(255, 0, 0));
    w->Box(BreakBox::DRME, 1)->click();  // the address is red: refused
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "Data Point 1 is Invalid");
    EXPECT_FALSE(w->Box(BreakBox::DRME, 1)->isChecked());
    EXPECT_FALSE(w->Box(BreakBox::DRE, 1)->isChecked());
    QTest::keyClick(address, Qt::Key_Backspace);
    w->Box(BreakBox::DRME, 1)->click();  // checks Read Enable too
    EXPECT_TRUE(w->Box(BreakBox::DRE, 1)->isChecked());
    EXPECT_FALSE(address->isEnabled());
    EXPECT_EQ(m.Points.DataPoint[1].Address, 0x12u);
    EXPECT_TRUE(m.Points.DataPoint[1].ReadMatch);
    EXPECT_TRUE(m.Run.DataPointsEnabled);
    Find<QCheckBox>(w, "chkInAll")->click();
    EXPECT_TRUE(m.Points.AllIn);
    Find<QPushButton>(w, "cmdDisableAll")->click();
    EXPECT_FALSE(w->Box(BreakBox::DRE, 1)->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(w, "chkInAll")->isChecked());
    EXPECT_FALSE(m.Run.DataPointsEnabled || m.Run.IOPointsEnabled || m.Run.DebugChecks);
    EXPECT_TRUE(address->isEnabled());
}

TEST_F(DebuggerWindowsTest, TraceStepsLoadTheWindowHiddenAndItsFilesHoldThePage) {
    for (int k = 0; k < 40; ++k) {
        m.Trace.TraceRecords[m.Trace.TraceQueue.Tail].PCBefore = 0x100 + static_cast<uint32_t>(k);
        QueueAdvance(m.Trace.TraceQueue);
    }
    int32_t left = 0;
    m.Debugger->AddLine(left);
    TraceWindow* w = windows->Trace();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_EQ(ViewText(w, "txtPage").count(QLatin1Char('\n')), 2);  // one entry of two lines
    windows->ShowTrace(true);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(items[1]->isChecked());

    Find<QAction>(w, "mnuRefresh")->trigger();
    EXPECT_EQ(ViewText(w, "txtPage"), ModelText(w->Page().Page));
    EXPECT_EQ(ViewText(w, "txtPage").count(QLatin1Char('\n')), 2);  // 16, 16 and 8 addresses
    EXPECT_FALSE(Find<QAction>(w, "mnuGoBackward")->isVisible());
    Find<QAction>(w, "mnuZ80")->trigger();
    EXPECT_TRUE(Find<QAction>(w, "mnuGoBackward")->isVisible());

    const std::string txt = ::testing::TempDir() + "trace_window_test.txt";
    control.Answers = {txt};
    Find<QAction>(w, "mnuFileSaveAsTXT")->trigger();
    EXPECT_EQ(FileText(txt), w->Page().Page.Text());
    EXPECT_EQ(control.Asked.back(), "Save txt");
    std::remove(txt.c_str());
    for (const char* item : {"mnuSaveAsRTF", "mnuFileSaveAsTXT"}) {
        control.Answers = {"/nonexistent-folder/trace.file"};
        Find<QAction>(w, item)->trigger();
    }
    ASSERT_EQ(host.Boxes.size(), 2u);
    EXPECT_EQ(host.Boxes[0].Title, "Save As RTF Error");
    EXPECT_EQ(host.Boxes[0].Text.rfind("Error # ", 0), 0u);
    EXPECT_EQ(host.Boxes[1].Title, "Save As TXT Error");

    Find<QAction>(w, "mnuClearTable")->trigger();
    EXPECT_EQ(ViewText(w, "txtPage"), QString());
    EXPECT_EQ(QueueCount(m.Trace.TraceQueue), 0u);
}

TEST_F(DebuggerWindowsTest, ClosingTheTraceWindowDuringARebuildWaitsForIt) {
    for (int k = 0; k < 50; ++k) QueueAdvance(m.Trace.TraceQueue);
    windows->ShowTrace(true);
    QPointer<TraceWindow> w = windows->Trace();
    Find<QAction>(w, "mnuZ80")->trigger();
    int entries = 0;
    control.OnYield = [&] {
        if (++entries == 3) w->close();
    };
    Find<QAction>(w, "mnuRefresh")->trigger();
    EXPECT_EQ(entries, 3);  // the rebuild stopped before its next entry
    EXPECT_FALSE(w.isNull());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(items[1]->isChecked());
}

TEST_F(DebuggerWindowsTest, DisplayWindowEditsMemoryAndRegistersAsTyped) {
    windows->ShowDisplay(true);
    DisplayWindow* w = windows->Display();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Display");
    auto* hex = Find<QTextEdit>(w, "txtDisplay");
    QTest::keyClick(hex, Qt::Key_A);  // "Allow Modify" is off: nothing changes
    EXPECT_EQ(m.Mem.At(0, 0), 0);
    Find<QAction>(w, "mnuAllowModify")->trigger();
    QTest::keyClicks(hex, "a5");
    EXPECT_EQ(m.Mem.At(0, 0), 0xA5);
    EXPECT_EQ(hex->toPlainText(), ModelText(w->Model().Hex));
    EXPECT_EQ(hex->textCursor().position(), 3);
    EXPECT_EQ(Find<QLabel>(w, "lblAddress")->text(), "0001");
    EXPECT_EQ(ViewText(w, "txtAscii"), ModelText(w->Model().Ascii));

    auto* address = Find<QLineEdit>(w, "txtAddress");
    address->selectAll();
    QTest::keyClicks(address, "1234");
    Find<QPushButton>(w, "cmdRefreshDisp")->click();
    EXPECT_EQ(address->text(), "1230");
    EXPECT_EQ(ViewText(w, "txtLocation").left(6), "1230  ");

    auto* registers = Find<QTextEdit>(w, "txtRegDisp");
    QTextCursor c = registers->textCursor();
    c.setPosition(63 - 1);  // "CC=" value; the panel counts the line break as one here
    registers->setTextCursor(c);
    QTest::keyClick(registers, Qt::Key_8);
    EXPECT_EQ(m.Cpu.RegF, 0x80);
    EXPECT_EQ(registers->toPlainText(), ModelText(w->Model().Registers));

    m.Cpu.RegPC = 0x1234;
    windows->RefreshDisplayIfShown();
    EXPECT_TRUE(ViewText(w, "txtRegDisp").contains(QStringLiteral("PC=1234")));
    EXPECT_EQ(Find<QLineEdit>(w, "txtInstruction")->text(), "00        nop");  // out to the stop at 10
    items[2]->trigger();  // unchecked: the window goes
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows->Display(), nullptr);
}

// Edit shortcuts and keys with Ctrl, Alt or Meta type nothing into the hex, character and
// register panes, with "Allow Modify" on or off: memory and the registers stay as they
// were, Ctrl+C (and Ctrl+Insert) copy the selection as the pane shows it, and a character
// typed with AltGr is still typed. Each key comes as the platform sends it, its text
// included (Ctrl+C brings ETX).
TEST_F(DebuggerWindowsTest, DisplayPanesTakeEditShortcutsAsEditsNotBytes) {
    windows->ShowDisplay(true);
    DisplayWindow* w = windows->Display();
    ASSERT_NE(w, nullptr);
    struct Key {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool copies = false;
        int typed = -1;  // the character code it types
    };
    const Key keys[] = {
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "\x03", true},
        {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, "", true},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "\x18"},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "\x16"},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "\x01"},
        {"Ctrl+Shift+A", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, "\x01"},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, "\r"},
        {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, ""},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, "\x7F"},
        {"Alt+A", Qt::Key_A, Qt::AltModifier, "a"},
        {"Meta+A", Qt::Key_A, Qt::MetaModifier, "a"},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, "1"},
        {"Alt+1", Qt::Key_1, Qt::AltModifier, "1"},
        {"Ctrl+Alt+A", Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, "\x01"},
        {"AltGr+Q as X reports it", Qt::Key_At, Qt::GroupSwitchModifier, "@", false, '@'},
        {"AltGr+Q as Ctrl+Alt", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@", false, '@'},
    };
    struct Pane {
        const char* name;
        int from, to;          // the selection before the key
        const char* selected;  // as the pane shows it ("" for the register panel's)
        bool typesAny;         // takes any character (a hex pane takes only digits)
    };
    const Pane panes[] = {
        {"txtAscii", 0, 3, "Hi!", true},
        {"txtDisplay", 0, 5, "48 69", false},
        {"txtRegDisp", 4, 9, "", false},  // from the first value on: the panel's caret keeps to its values
    };
    const auto cpu = [this] { return std::vector<uint8_t>{m.Cpu.RegA, m.Cpu.RegF, m.Cpu.RegB, m.Cpu.RegC, m.Cpu.RegI, m.Cpu.RegR}; };
    const std::vector<uint8_t> registers = cpu();
    for (bool allowModify : {true, false}) {
        if (allowModify != w->Model().AllowModify) Find<QAction>(w, "mnuAllowModify")->trigger();
        for (const Pane& p : panes) {
            for (const Key& k : keys) {
                SCOPED_TRACE(std::string(k.what) + " in " + p.name + (allowModify ? " with" : " without") + " Allow Modify");
                std::vector<uint8_t> memory(256);
                for (int i = 0; i < 256; ++i) memory[static_cast<std::size_t>(i)] = m.Mem.At(static_cast<uint32_t>(i), 0) = "Hi!"[std::min(i, 3)];
                w->RefreshDisplay();
                auto* pane = Find<QTextEdit>(w, p.name);
                QTextCursor c = pane->textCursor();
                c.setPosition(p.from);
                c.setPosition(p.to, QTextCursor::KeepAnchor);
                pane->setTextCursor(c);
                const QString selected = pane->textCursor().selectedText();
                ASSERT_EQ(selected.size(), p.to - p.from);
                if (*p.selected != 0) {
                    EXPECT_EQ(selected, p.selected);
                }
                QApplication::clipboard()->setText(QStringLiteral("before"));

                QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, QString::fromLatin1(k.text));
                QApplication::sendEvent(pane, &press);
                if (k.typed >= 0 && allowModify && p.typesAny) memory[0] = static_cast<uint8_t>(k.typed);
                for (int i = 0; i < 256; ++i) {
                    ASSERT_EQ(m.Mem.At(static_cast<uint32_t>(i), 0), memory[static_cast<std::size_t>(i)]) << i;
                }
                EXPECT_EQ(cpu(), registers);
                EXPECT_EQ(QApplication::clipboard()->text(), k.copies ? selected : QStringLiteral("before"));
            }
        }
    }
}

// A selection dragged backwards with the mouse in the character pane goes on from where the
// drag began, and Ctrl+C copies it as the pane shows it.
TEST_F(DebuggerWindowsTest, DisplayPaneSelectionDraggedBackwardsIsCopiedAsShown) {
    windows->ShowDisplay(true);
    DisplayWindow* w = windows->Display();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 32; ++i) m.Mem.At(static_cast<uint32_t>(i), 0) = static_cast<uint8_t>('A' + i);
    w->RefreshDisplay();
    auto* pane = Find<QTextEdit>(w, "txtAscii");
    const auto at = [pane](int position) {
        QTextCursor c(pane->document());
        c.setPosition(position);
        return pane->cursorRect(c).center() + QPoint(1, 0);
    };
    const auto mouse = [pane](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, p, pane->viewport()->mapToGlobal(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(pane->viewport(), &e);
    };
    const int rowStart = 17;  // the pane counts its line break as one character
    mouse(QEvent::MouseButtonPress, at(rowStart + 5), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, at(3), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, at(1), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at(1), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(pane->textCursor().selectionStart(), 1);
    EXPECT_EQ(pane->textCursor().selectionEnd(), rowStart + 5);
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QApplication::sendEvent(pane, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("BCDEFGHIJKLMNOP\nQRSTU"));
    EXPECT_EQ(m.Mem.At(1, 0), 'B');
}

// A press anywhere in a row's band, its top and bottom pixel included, puts the caret of the
// hex and character panes in that row before the character under the pointer, the last one
// included; a drag along the row's top pixel selects the characters it passes over.
TEST_F(DebuggerWindowsTest, DisplayPanePressesAndDragsKeepToTheRowUnderThePointer) {
    windows->ShowDisplay(true);
    DisplayWindow* w = windows->Display();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 256; ++i) m.Mem.At(static_cast<uint32_t>(i), 0) = static_cast<uint8_t>('A' + i % 26);
    w->RefreshDisplay();
    const HexDisplay& model = w->Model();
    struct Pane {
        const char* name;
        int stride;      // characters of a row and its line break, as the view counts them
        int lastColumn;  // the last character of a row
    };
    for (const Pane& p : {Pane{"txtAscii", 17, 15}, Pane{"txtDisplay", 48, 46}}) {
        auto* pane = Find<QTextEdit>(w, p.name);
        const auto caretRect = [pane](int position) {
            QTextCursor c(pane->document());
            c.setPosition(position);
            return pane->cursorRect(c);
        };
        const auto mouse = [pane](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent e(type, at, pane->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(pane->viewport(), &e);
        };
        for (int row : {0, 1, 7, 15}) {
            const QRect band = caretRect(row * p.stride);
            // The first pixel of the first character and the last pixel of the last one.
            const int firstX = band.x() + 1;
            const int lastX = caretRect(row * p.stride + p.lastColumn + 1).x() - 1;
            for (int y : {band.top(), band.center().y(), band.bottom()}) {
                for (auto [x, column] : {std::pair{firstX, 0}, std::pair{lastX, p.lastColumn}}) {
                    SCOPED_TRACE(std::string(p.name) + " row " + std::to_string(row) + " y " + std::to_string(y - band.top()) +
                                 " column " + std::to_string(column));
                    mouse(QEvent::MouseButtonPress, {x, y}, Qt::LeftButton, Qt::LeftButton);
                    mouse(QEvent::MouseButtonRelease, {x, y}, Qt::LeftButton, Qt::NoButton);
                    EXPECT_EQ(model.CaretRow, row);
                    EXPECT_EQ(model.CaretColumn, column);
                    EXPECT_EQ(pane->textCursor().position(), row * p.stride + column);
                }
            }
        }
        // A drag along the top pixel of row 1 from its first character to the middle of its
        // fifth, then a Ctrl+C.
        const QRect band = caretRect(p.stride);
        const int fifth = (caretRect(p.stride + 4).x() + caretRect(p.stride + 5).x()) / 2 + 1;
        mouse(QEvent::MouseButtonPress, {band.x() + 1, band.top()}, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, {fifth, band.bottom()}, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, {fifth, band.top()}, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, {fifth, band.top()}, Qt::LeftButton, Qt::NoButton);
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        QApplication::sendEvent(pane, &copy);
        EXPECT_EQ(QApplication::clipboard()->text(), ViewText(w, p.name).mid(p.stride, 5)) << p.name;
    }
}

}  // namespace
}  // namespace navo::testing

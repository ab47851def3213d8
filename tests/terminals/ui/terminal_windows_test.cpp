// The CRT and TTY windows on the off-screen platform, set up as machine reset sets them
// up: caption, settings written when they close, the device handed back, a reopened CRT
// that keeps its screen and cursor, menus in step with the model, keys and pastes as the
// guest reads them, font dialogs that offer what the windows keep, and painting that
// follows a burst of output once, not per byte.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "core/util/ui/font_dialog.h"
#include "iobus/io_system.h"
#include "iobus/bus_reset.h"
#include "terminals/ui/crt_screen_widget.h"
#include "terminals/ui/terminal_windows.h"
#include "testkit/desktop_keys.h"
#include "testkit/machine_fixture.h"
#include "testkit/wait_until.h"

namespace navo::testing {
namespace {

struct NoServices : ConsoleWindowServices {
    std::string GetFileName(std::string_view, std::string_view, std::string_view extension) override {
        Asked.emplace_back(extension);
        return "";
    }
    void ShowHelp(int context) override { HelpContexts.push_back(context); }
    std::vector<std::string> Asked;
    std::vector<int> HelpContexts;
};

// Counts paint events of a widget.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++Paints;
        return false;
    }
    int Paints = 0;
};

class TerminalWindowsTest : public MachineTest {
protected:
    static constexpr int kDevice = 3;
    TerminalWindowsTest() : io(m), windows(m, io.Devices, services, "") {
        m.AttachPorts(&io.Router);
        io.Devices.ConsoleWindows = &windows;
        io.Devices.DeviceTable[kDevice].RxStub = DefaultRxStub(kDevice);
        io.Devices.DeviceTable[kDevice].TxStub = DefaultTxStub(kDevice);
    }
    ~TerminalWindowsTest() override { m.AttachPorts(nullptr); }

    CrtWindow& OpenCrt() {
        io.Devices.ConsoleTypes[kDevice] = ConsoleCRT;
        InitConsoleCRT(m, io, kDevice);
        return *windows.CRTWindow(kDevice);
    }
    TtyWindow& OpenTty() {
        io.Devices.ConsoleTypes[kDevice] = ConsoleTTY;
        InitConsoleTerminal(m, io, kDevice);
        return *windows.TerminalWindow(kDevice);
    }
    void Out(std::string_view bytes) {
        for (char c : bytes) io.Devices.DeviceWriteRegister(kDevice, DeviceData, static_cast<uint8_t>(c));
    }
    std::string ReadAll() {
        std::string s;
        while (m.Ints.InterruptStubs[DefaultRxStub(kDevice)].Pending())
            s.push_back(static_cast<char>(io.Devices.DeviceReadRegister(kDevice, DeviceData)));
        return s;
    }
    QAction* Item(QWidget& w, const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }

    IoSystem io;
    NoServices services;
    TerminalWindows windows;
};

TEST_F(TerminalWindowsTest, CrtWindowOpensClosesAndReopens) {
    CrtWindow& w = OpenCrt();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" DEV3 - CRT  "));
    const CrtScreenWidget& screen = w.Screen();
    EXPECT_EQ(screen.width(), 80 * screen.CellWidth());
    EXPECT_EQ(screen.height(), 24 * screen.CellHeight());
    EXPECT_EQ(Item(w, "mnuKbdSaveDefault")->text(), QStringLiteral("Save as Default3.kbd"));

    Out("\x1b[3;5Hhello");
    w.close();
    EXPECT_EQ(io.Devices.ConsoleTypes[kDevice], ConsoleGeneric);
    EXPECT_FALSE(w.isVisible());
    for (const char* key : {"ANSI", "CursorFront", "FixedFontsOnly"})
        EXPECT_EQ(host.ReadSetting("CRT3", key, ""), "True") << key;
    EXPECT_EQ(host.ReadSetting("CRT3", "Ascii", ""), "False");
    EXPECT_EQ(host.ReadSetting("CRT3", "WindowState", ""), "0");
    EXPECT_NE(host.ReadSetting("CRT3", "Top", ""), "");

    CrtWindow& again = OpenCrt();
    EXPECT_EQ(&again, &w);  // the same window object, loaded again
    EXPECT_TRUE(again.isVisible());
    const CrtScreen& s = again.Console().Screen();
    EXPECT_EQ(s.Cell(4, 2).Char, 'h');
    EXPECT_EQ(s.CursorColumn, 9);
    EXPECT_EQ(s.CursorLine, 2);
}

TEST_F(TerminalWindowsTest, MenusFollowTheModel) {
    CrtWindow& w = OpenCrt();
    CrtConsole& c = w.Console();
    Item(w, "mnuNoWrap")->trigger();
    EXPECT_FALSE(c.Definition().NoWrap);
    EXPECT_FALSE(Item(w, "mnuNoWrap")->isChecked());
    Item(w, "mnuEven")->trigger();
    EXPECT_EQ(c.Definition().Parity, 2);
    EXPECT_TRUE(Item(w, "mnuEven")->isChecked());
    EXPECT_FALSE(Item(w, "mnuZero")->isChecked());
    Item(w, "mnuCursor4")->trigger();
    EXPECT_EQ(c.Definition().CursorType, 4);
    EXPECT_TRUE(Item(w, "mnuCursor4")->isChecked());
    EXPECT_FALSE(Item(w, "mnuCursor1")->isChecked());
    Item(w, "mnuANSI")->trigger();
    EXPECT_FALSE(c.Definition().ANSI);
    EXPECT_FALSE(Item(w, "mnuANSI")->isChecked());

    // A guest switching insert mode and the size: caption and checks follow.
    c.SetANSI(false);
    c.Definition().SCC[0x01] = 110;  // InsertON
    Out("\x01");
    w.SyncNow();
    EXPECT_EQ(Item(w, "mnuInsert")->text(), QStringLiteral("Inserting"));
    Item(w, "mnu80x25")->trigger();
    EXPECT_TRUE(Item(w, "mnu80x25")->isChecked());
    EXPECT_FALSE(Item(w, "mnuCustomSize")->isChecked());
    EXPECT_EQ(w.Screen().height(), 25 * w.Screen().CellHeight());
    Item(w, "mnuHelpCRT")->trigger();
    EXPECT_EQ(services.HelpContexts, std::vector<int>{500});
    Item(w, "mnuTabLoad")->trigger();  // cancelled: nothing loaded, the name cleared
    EXPECT_EQ(services.Asked, std::vector<std::string>{"tab"});
    EXPECT_FALSE(Item(w, "mnuEditAbilities")->isEnabled());
}

TEST_F(TerminalWindowsTest, KeysReachTheGuest) {
    CrtWindow& w = OpenCrt();
    QWidget* screen = &w.Screen();
    QTest::keyClick(screen, Qt::Key_F3);
    EXPECT_EQ(ReadAll(), "DIR\r");
    QTest::keyClick(screen, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ReadAll(), "\x03");
    QTest::keyClick(screen, Qt::Key_Delete);
    EXPECT_EQ(ReadAll(), "\x7F");
    QTest::keyClick(screen, Qt::Key_Tab);
    EXPECT_EQ(ReadAll(), "\t");
    QTest::keyClick(screen, Qt::Key_Backtab, Qt::ShiftModifier);  // no Shift+Tab string: the tab character
    EXPECT_EQ(ReadAll(), "\t");
    QTest::keyClick(screen, Qt::Key_Left);
    EXPECT_EQ(ReadAll(), "\x0C");
    QTest::keyClick(screen, Qt::Key_E, Qt::NoModifier, 0);
    EXPECT_EQ(ReadAll(), "e");
    QTest::keyClick(screen, Qt::Key_Return);
    EXPECT_EQ(ReadAll(), "\r");
    // Characters a keyboard layout gives: through the table, "?" for one it lacks.
    const std::pair<const char*, const char*> typed[] = {{"\xC3\xA9", "\xE9"}, {"\xE2\x82\xAC", "\x80"}, {"\xE4\xB8\xAD", "?"}};
    for (const auto& [utf8, byte] : typed) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(utf8));
        QApplication::sendEvent(screen, &key);
        EXPECT_EQ(ReadAll(), byte);
    }
}

// A character the desktop composes (a dead key then a letter) comes as an input method's
// commit string, maybe after a preedit: both windows send the guest the character's byte,
// as its key would ("?" for one the table lacks), a preedit alone sends nothing, and the
// TTY page never takes the text into itself.
TEST_F(TerminalWindowsTest, ComposedCharactersReachTheGuestAsTheirKeys) {
    struct Composed {
        const char* commit;
        const char* preedit;
        const char* bytes;
    };
    const Composed composed[] = {
        {"\xC3\xAA", "^", "\xEA"}, {"\xC3\xA9", "", "\xE9"},   {"^", "^", "^"},
        {"`", "`", "`"},             {"\xE4\xB8\xAD", "", "?"}, {"\xF0\x9F\x98\x80", "", "?"},
        {"", "^", ""},               {"\x01", "", ""},
    };
    for (const bool tty : {false, true}) {
        QWidget* keys = tty ? static_cast<QWidget*>(&OpenTty().Page()) : &OpenCrt().Screen();
        for (const Composed& c : composed) {
            SCOPED_TRACE(std::string(tty ? "TTY: " : "CRT: ") + c.commit + " after the preedit " + c.preedit);
            SendComposedText(keys, QString::fromUtf8(c.commit), QString::fromUtf8(c.preedit));
            EXPECT_EQ(ReadAll(), c.bytes);
        }
        if (tty) {
            windows.TerminalWindow(kDevice)->SyncNow();
            EXPECT_EQ(windows.TerminalWindow(kDevice)->Page().toPlainText(), QString());
        }
    }
}

TEST_F(TerminalWindowsTest, CopyAndPasteGoThroughTheCharacterTable) {
    CrtWindow& w = OpenCrt();
    Out("caf\xE9 \x80");
    Item(w, "mnuCopyScreen")->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text.size(), 24 * 82);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC")));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("A\r\n\xC3\xA9"));
    Item(w, "mnuPasteInput")->trigger();
    EXPECT_EQ(ReadAll(), "A\r\xE9");
}

// Paste as Input with no text on the clipboard (nothing there, an empty text, HTML or an
// image alone) sends the guest nothing in either window, not the last key again.
TEST_F(TerminalWindowsTest, PasteAsInputWithNoTextOnTheClipboardSendsNothing) {
    const std::pair<const char*, std::function<void(QMimeData&)>> kinds[] = {
        {"nothing", [](QMimeData&) {}},
        {"an empty text", [](QMimeData& d) { d.setText(QString()); }},
        {"HTML alone", [](QMimeData& d) { d.setHtml(QStringLiteral("<b>hi</b>")); }},
        {"an image alone", [](QMimeData& d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); }},
    };
    auto pasteNothing = [&](ConsoleWindow& w, QWidget* keys) {
        for (const auto& [kind, fill] : kinds) {
            QTest::keyClick(keys, Qt::Key_Q);
            EXPECT_EQ(ReadAll(), "q") << kind;
            auto* data = new QMimeData;
            fill(*data);
            QGuiApplication::clipboard()->setMimeData(data);
            Item(w, "mnuPasteInput")->trigger();
            EXPECT_EQ(ReadAll(), "") << kind << " on the clipboard, window " << w.objectName().toStdString();
        }
    };
    CrtWindow& crt = OpenCrt();
    pasteNothing(crt, &crt.Screen());
    crt.close();
    TtyWindow& tty = OpenTty();
    pasteNothing(tty, &tty.Page());
}

// The Font items offer what each window keeps, no more: the TTY the name, size and style
// of the fixed-pitch fonts it stores, the CRT the name and size alone; neither an effect.
TEST_F(TerminalWindowsTest, FontDialogsOfferWhatTheWindowsKeep) {
    struct Offered {
        bool Styles = false, Effects = true;
        QString Family;
    };
    auto choose = [](QWidget& w) {
        Offered o;
        QTimer::singleShot(0, [&o] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* d = qobject_cast<FontDialog*>(modal);
            if (d == nullptr) {
                ADD_FAILURE() << "not the font dialog of the stored keys";
                if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
                return;
            }
            auto* styles = d->findChild<QListWidget*>("lstFontStyle");
            o.Styles = styles != nullptr;
            o.Effects = d->findChild<QWidget*>("fraEffects") != nullptr;
            if (styles != nullptr) styles->setCurrentRow(3);  // Bold Italic
            auto* families = d->findChild<QListWidget*>("lstFontName");
            families->setCurrentRow(families->count() - 1);
            o.Family = families->currentItem()->text();
            d->findChild<QLineEdit*>("txtFontSize")->setText("11.5");
            d->accept();
        });
        w.findChild<QAction*>("mnuFont")->trigger();
        return o;
    };
    TtyWindow& tty = OpenTty();
    const Offered t = choose(tty);
    EXPECT_TRUE(t.Styles);
    EXPECT_FALSE(t.Effects);
    EXPECT_TRUE(QFontDatabase::isFixedPitch(t.Family)) << t.Family.toStdString();
    const QFont page = tty.Page().font();
    EXPECT_EQ(page.family(), t.Family);
    EXPECT_EQ(page.pointSizeF(), 11.5);
    EXPECT_TRUE(page.bold() && page.italic() && !page.underline() && !page.strikeOut());
    EXPECT_EQ(host.ReadSetting("TTY3", "FontName", ""), t.Family.toStdString());
    EXPECT_EQ(host.ReadSetting("TTY3", "FontSize", ""), "11.5");
    EXPECT_EQ(host.ReadSetting("TTY3", "FontBold", ""), "True");
    EXPECT_EQ(host.ReadSetting("TTY3", "FontItalic", ""), "True");
    tty.close();

    CrtWindow& crt = OpenCrt();
    const Offered c = choose(crt);
    EXPECT_FALSE(c.Styles);
    EXPECT_FALSE(c.Effects);
    const QFont screen = crt.Screen().ScreenFont();
    EXPECT_EQ(screen.family(), c.Family);
    EXPECT_EQ(screen.pointSizeF(), 11.5);
    EXPECT_EQ(host.ReadSetting("CRT3", "FontName", ""), c.Family.toStdString());
    EXPECT_EQ(host.ReadSetting("CRT3", "FontSize", ""), "11.5");
}

TEST_F(TerminalWindowsTest, PaintingFollowsABurstOnce) {
    CrtWindow& w = OpenCrt();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kPatienceMs));
    QCoreApplication::processEvents();
    PaintCounter counter;
    w.Screen().installEventFilter(&counter);
    for (int i = 0; i < 40; ++i) Out(std::string(79, static_cast<char>('A' + i % 26)) + "\r\n");
    EXPECT_EQ(counter.Paints, 0);  // nothing is painted per byte
    // The frame's paint, however late a busy machine fires its timer; a second frame, which
    // the burst must not bring, would be painted within a few frames more.
    QTRY_VERIFY_WITH_TIMEOUT(counter.Paints >= 1, kPatienceMs);
    QTest::qWait(3 * CrtWindow::kFrameMs);
    EXPECT_LE(counter.Paints, 2);
    // The image holds the last line's text: cell (0, 22) is no longer background.
    const QImage& image = w.Screen().Image();
    const QColor background = image.pixelColor(image.width() - 1, image.height() - 1);
    bool inked = false;
    for (int y = 22 * w.Screen().CellHeight(); y < 23 * w.Screen().CellHeight(); ++y)
        for (int x = 0; x < w.Screen().CellWidth(); ++x) inked |= image.pixelColor(x, y) != background;
    EXPECT_TRUE(inked);
}

TEST_F(TerminalWindowsTest, RunsOfCellsLookAsCellsPaintedOneByOne) {
    CrtWindow& w = OpenCrt();
    w.Console().SetCursorType(0);  // the cursor's cell is painted on its own, showing nothing extra
    auto cellImage = [&](int column, int line) {
        w.SyncNow();
        const CrtScreenWidget& s = w.Screen();
        return s.Image().copy(column * s.CellWidth(), line * s.CellHeight(), s.CellWidth(), s.CellHeight());
    };
    for (const char* text : {"W", "g", "\xE9", "\x80"}) {
        Out(std::string("\x1b[H\x1b[1;4;33m") + text + "\x1b[D");  // the cursor back on the character
        const QImage alone = cellImage(0, 0);
        Out("\x1b[C");  // the cursor leaves it: the cell is painted again as a run
        EXPECT_EQ(cellImage(0, 0), alone) << text;
        EXPECT_NE(alone, cellImage(5, 5)) << text;  // and it is not blank
    }
}

TEST_F(TerminalWindowsTest, TtyWindowShowsThePageAndTakesKeys) {
    TtyWindow& w = OpenTty();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" DEV3 - TTY"));
    Out("AB\r\nC\xE9");
    w.SyncNow();
    EXPECT_EQ(w.Page().toPlainText(), QString::fromUtf8("AB\nC\xC3\xA9"));
    Out("\b\b\b");  // back over the line break's LF
    w.SyncNow();
    EXPECT_EQ(w.Page().toPlainText(), QStringLiteral("AB"));
    Out("xyz");
    w.SyncNow();
    EXPECT_EQ(w.Page().toPlainText(), QStringLiteral("ABxyz"));

    QTest::keyClick(&w.Page(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ReadAll(), "\x03");
    QTest::keyClick(&w.Page(), Qt::Key_Delete);
    EXPECT_EQ(ReadAll(), "\x7F");
    QTest::keyClick(&w.Page(), Qt::Key_Q);
    EXPECT_EQ(ReadAll(), "q");
    QTest::keyClick(&w.Page(), Qt::Key_PageUp);  // moves about the page, nothing for the guest
    EXPECT_EQ(ReadAll(), "");
    EXPECT_EQ(w.Page().toPlainText(), QStringLiteral("ABxyz"));

    Item(w, "mnuLFisNewline")->trigger();
    EXPECT_EQ(w.Console().NewlineIs, 1);
    EXPECT_TRUE(Item(w, "mnuLFisNewline")->isChecked());
    EXPECT_FALSE(Item(w, "mnuCRisNewline")->isChecked());
    w.close();
    EXPECT_EQ(io.Devices.ConsoleTypes[kDevice], ConsoleGeneric);
    EXPECT_EQ(host.ReadSetting("TTY3", "NewlineIs", ""), "1");
    EXPECT_EQ(host.ReadSetting("TTY3", "NoWrap", ""), "True");
    EXPECT_NE(host.ReadSetting("TTY3", "Width", ""), "");
}

TEST_F(TerminalWindowsTest, TtyPageFollowsALongRun) {
    TtyWindow& w = OpenTty();
    w.Console().SetNoWrap(false);
    std::string all;
    for (int i = 0; i < 800; ++i) {
        const std::string line = std::to_string(i) + std::string(60, '.');
        Out(line + "\r");
        if (i % 50 == 0) w.SyncNow();
    }
    w.SyncNow();
    std::string expected = w.Console().Page().Text();
    std::erase(expected, '\r');
    EXPECT_EQ(w.Page().toPlainText().toStdString(), expected);
    EXPECT_LE(w.Console().Page().Size(), 25000u);
}

}  // namespace
}  // namespace navo::testing

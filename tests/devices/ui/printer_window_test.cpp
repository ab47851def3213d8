// The printer window over its model: the On Line item and the switch, the lamps, the
// guest's output on the page, the Edit and Printer menus, the input modes and return
// values as the guest reads them, and the options kept over a reload.

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "device_windows_fixture.h"
#include "testkit/file_bytes.h"

namespace navo::testing {
namespace {

class PrinterWindowTest : public DeviceWindowsTest {
protected:
    PrinterWindow& Open() {
        SetUpDevice(ConsolePrinter);
        return FindWindow<PrinterWindow>("formPrinter");
    }
    static QString PageOf(PrinterWindow& w) { return Child<QTextEdit>(w, "txtPage")->toPlainText(); }
    // The font family and size of the n-th character of the page.
    static std::pair<std::string, double> FontAt(PrinterWindow& w, int n) {
        QTextCursor c(Child<QTextEdit>(w, "txtPage")->document());
        c.setPosition(n + 1);
        const QTextCharFormat f = c.charFormat();
        return {f.fontFamilies().toStringList().value(0).toStdString(), f.fontPointSize()};
    }
    static bool LampLit(PrinterWindow& w, const char* lamp, const char* brightColour) {
        return Child<QLabel>(w, lamp)->styleSheet().contains(QLatin1String(brightColour));
    }
};

TEST_F(PrinterWindowTest, OnLineItemAndSwitchToggleTheDevice) {
    PrinterWindow& w = Open();
    QAction* onLine = Item(w, "mnuOnLine");
    QPushButton* knob = Child<QPushButton>(w, "cmdOnOffLineSwitch");
    EXPECT_EQ(onLine->text(), "On Line");
    EXPECT_TRUE(TxPending());
    EXPECT_TRUE(LampLit(w, "shpOutput", "#ff0000"));
    const int knobOnLineY = knob->y();

    struct Step {
        const char* what;
        std::function<void()> act;
        bool onLine;
    };
    const Step steps[] = {
        {"menu", [&] { onLine->trigger(); }, false},
        {"switch", [&] { knob->click(); }, true},
        {"switch", [&] { knob->click(); }, false},
        {"menu", [&] { onLine->trigger(); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.what) + (s.onLine ? " to on line" : " to off line"));
        s.act();
        EXPECT_EQ(onLine->text(), s.onLine ? "On Line" : "Off Line");
        EXPECT_EQ(w.Console().OnLine, s.onLine);
        EXPECT_EQ(TxPending(), s.onLine);
        EXPECT_EQ(LampLit(w, "shpOutput", "#ff0000"), s.onLine);
        if (s.onLine) {
            EXPECT_EQ(knob->y(), knobOnLineY);
        } else {
            EXPECT_GT(knob->y(), knobOnLineY);
        }
    }
}

TEST_F(PrinterWindowTest, GuestOutputShowsOnThePageAndTheEditMenuWorksOnIt) {
    PrinterWindow& w = Open();
    Out("Hello\r\nWorld");
    EXPECT_TRUE(PumpUntil([&] { return PageOf(w) == "Hello\nWorld"; })) << PageOf(w).toStdString();
    Item(w, "mnu7bits")->trigger();
    Out("\xC1");  // bit 7 cleared: 'A'
    EXPECT_TRUE(PumpUntil([&] { return PageOf(w) == "Hello\nWorldA"; })) << PageOf(w).toStdString();

    QMenu* edit = Menu(w, "Edit");
    auto enabled = [&] {
        emit edit->aboutToShow();
        std::vector<bool> on;
        for (const char* n : {"mnuEditCut", "mnuEditCopy", "mnuEditDelete", "mnuEditSelectAll", "mnuEditPaste"})
            on.push_back(Item(w, n)->isEnabled());
        return on;
    };
    QApplication::clipboard()->clear();
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, true, false}));  // text, no selection
    Item(w, "mnuEditSelectAll")->trigger();
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, false}));
    Item(w, "mnuEditCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "Hello\nWorldA");
    Item(w, "mnuToolsClear")->trigger();
    EXPECT_EQ(PageOf(w), "");
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, true}));
    Item(w, "mnuEditPaste")->trigger();
    EXPECT_EQ(PageOf(w), "Hello\nWorldA");
    // The guest goes on printing after the pasted text.
    Out("!");
    EXPECT_TRUE(PumpUntil([&] { return PageOf(w) == "Hello\nWorldA!"; })) << PageOf(w).toStdString();
}

// The page goes to the chosen file; the folder is remembered for the next dialog only once
// the file is written there.
TEST_F(PrinterWindowTest, SaveItemsWriteThePageToTheChosenFile) {
    PrinterWindow& w = Open();
    Out("Page one\r\n");
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    struct Case {
        const char* item;
        const char* asked;
        std::string file;
        std::string start;       // of the written file; empty: no file
        const char* errorTitle;  // of the box; none when written or cancelled
    };
    const Case cases[] = {
        {"mnuFileSaveTXT", "save txt", folder + "page.txt", "Page one\n", nullptr},
        {"mnuFileSaveRTF", "save rtf", folder + "page.rtf", "{\\rtf1", nullptr},
        {"mnuFileSaveTXT", "save txt", "", "", nullptr},  // cancelled
        {"mnuFileSaveTXT", "save txt", "/nonexistent-folder/page.txt", "", "Save As TXT Error"},
        {"mnuFileSaveRTF", "save rtf", "/nonexistent-folder/page.rtf", "", "Save As RTF Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.file);
        services.Asked.clear();
        host.Boxes.clear();
        if (!c.file.empty()) services.Answers.push_back(c.file);
        Item(w, c.item)->trigger();
        EXPECT_EQ(services.Asked, std::vector<std::string>{c.asked});
        if (c.errorTitle != nullptr) {
            ASSERT_EQ(host.Boxes.size(), 1u);
            EXPECT_EQ(host.Boxes[0].Title, c.errorTitle);
            continue;
        }
        EXPECT_TRUE(host.Boxes.empty());
        if (c.file.empty()) continue;
        const std::string text = FileText(c.file);
        EXPECT_EQ(text.substr(0, c.start.size()), c.start);
        EXPECT_NE(text.find("Page one"), std::string::npos);
    }
}

// The user edits the page between the guest's lines: a format over a selection that
// spans a line end, text typed at the start (characters the code page lacks among it),
// a paste with line breaks, a deletion across a line end, text typed at the end; the
// guest then prints on and backspaces over the typed text. The saved files hold every
// edit, as they always have.
TEST_F(PrinterWindowTest, SavedFilesHoldTheUserEditsAndTheGuestOutputAfterThem) {
    PrinterWindow& w = Open();
    auto* edit = Child<QTextEdit>(w, "txtPage");
    Out("Hello\r\x1b\x02World\x1b\x03 again\r\x1b" "4red");
    EXPECT_TRUE(PumpUntil([&] { return PageOf(w) == "Hello\nWorld again\nred"; })) << PageOf(w).toStdString();

    QTextCursor c = edit->textCursor();
    c.setPosition(2);
    c.setPosition(8, QTextCursor::KeepAnchor);  // "llo", the line end, "Wo"
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    underline.setForeground(QColor(1, 2, 3));
    c.mergeCharFormat(underline);
    c.setPosition(0);
    c.insertText(QString::fromUtf8("\xce\xa9\xe2\x86\x92 "));  // Greek omega, an arrow
    c.setPosition(4);
    edit->setTextCursor(c);
    edit->insertPlainText(QStringLiteral("one\ntwo "));
    c = edit->textCursor();
    const int again = PageOf(w).indexOf(QStringLiteral("gain"));
    c.setPosition(again);
    c.setPosition(again + 6, QTextCursor::KeepAnchor);  // "gain", the line end, "r"
    c.removeSelectedText();
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" typed"));
    Out("\b\b\b\x1b" "0 more\r\x1b\x05" "last");
    const QString expected = QString::fromUtf8("\xce\xa9\xe2\x86\x92 Hone\ntwo ello\nWorld aed ty more\nlast");
    EXPECT_TRUE(PumpUntil([&] { return PageOf(w) == expected; })) << PageOf(w).toStdString();

    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    ASSERT_TRUE(w.Console().SaveRtf(folder + "page.rtf"));
    ASSERT_TRUE(w.Console().SaveText(folder + "page.txt"));
    EXPECT_EQ(FileText(folder + "page.rtf"), FileText(NAVO_DEVICE_FIXTURES "/edited_page.rtf"));
    EXPECT_EQ(FileText(folder + "page.txt"), FileText(NAVO_DEVICE_FIXTURES "/edited_page.txt"));
}

TEST_F(PrinterWindowTest, InputModesAndReturnValuesAsTheGuestReadsThem) {
    PrinterWindow& w = Open();
    host.InputAnswers = {"256", "0x41"};  // out of range: asked again
    Item(w, "mnuSetOnLineReturnValue")->trigger();
    EXPECT_EQ(host.Prompts.size(), 2u);
    EXPECT_EQ(Setting("LPT3", "OnLineReturnValue"), "65");
    emit Menu(w, "Options")->aboutToShow();
    EXPECT_EQ(Item(w, "mnuSetOnLineReturnValue")->text(), "Set On Line Return Value=0x41 ...");
    EXPECT_EQ(Item(w, "mnuSetOffLineReturnValue")->text(), "Set Off Line Return Value=0x00 ...");

    struct Case {
        const char* item;
        bool cycleOnLine;  // off line and on again first, which takes the new return value
        uint8_t read;
        bool readyAfter;
    };
    const Case cases[] = {
        {"mnuOptNotReady", false, 0x00, false},
        {"mnuOptEOF", false, 0x1A, true},
        {"mnuOptRTN", false, 0x00, true},  // the value in force since the printer went on line
        {"mnuOptRTN", true, 0x41, true},
        {"mnuOptNotReady", false, 0x00, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.cycleOnLine ? " after off and on line" : ""));
        if (c.cycleOnLine) {
            Item(w, "mnuOnLine")->trigger();
            Item(w, "mnuOnLine")->trigger();
        }
        Item(w, c.item)->trigger();
        EXPECT_EQ(Checked(w, {"mnuOptNotReady", "mnuOptEOF", "mnuOptRTN"}), std::vector<std::string>{c.item});
        EXPECT_EQ(RxPending(), c.readyAfter);
        EXPECT_EQ(LampLit(w, "shpInput", "#00ff00"), c.readyAfter);
        EXPECT_EQ(In(), c.read);
        EXPECT_EQ(In(), c.read);
        EXPECT_EQ(RxPending(), c.readyAfter);
    }
}

TEST_F(PrinterWindowTest, OptionsComeBackAfterAReloadAndAReset) {
    PrinterWindow& w = Open();
    Item(w, "mnuLFisNewline")->trigger();
    Out("A\rB\nC");
    EXPECT_TRUE(PumpUntil([&] { return PageOf(w) == "AB\nC"; })) << PageOf(w).toStdString();
    Item(w, "mnuShowLEDs")->trigger();
    EXPECT_FALSE(Child<QFrame>(w, "fraStatus")->isVisible());
    Item(w, "mnuOptEOF")->trigger();
    // The lamps follow the device while hidden.
    Item(w, "mnuOnLine")->trigger();
    EXPECT_FALSE(LampLit(w, "shpOutput", "#ff0000"));
    EXPECT_TRUE(LampLit(w, "shpInput", "#00ff00"));
    w.close();
    EXPECT_EQ(Setting("LPT3", "NewlineIs"), "1");
    EXPECT_EQ(Setting("LPT3", "ShowLEDs"), "False");
    EXPECT_EQ(Setting("LPT3", "OnInput"), "0");

    PrinterWindow& again = Open();
    EXPECT_EQ(&again, &w);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(Checked(again, {"mnuCRisNewline", "mnuLFisNewline"}), std::vector<std::string>{"mnuLFisNewline"});
    EXPECT_EQ(Checked(again, {"mnuOptNotReady", "mnuOptEOF", "mnuOptRTN"}), std::vector<std::string>{"mnuOptEOF"});
    EXPECT_FALSE(Item(again, "mnuShowLEDs")->isChecked());
    EXPECT_FALSE(Child<QFrame>(again, "fraStatus")->isVisible());
    EXPECT_EQ(Item(again, "mnuOnLine")->text(), "On Line");  // set up on line again
    EXPECT_TRUE(RxPending());
    EXPECT_EQ(In(), 0x1A);

    Item(again, "mnuToolsClear")->trigger();
    Item(again, "mnuReset")->trigger();
    Out("X\rY\r\n");  // LF stays the newline after Reset
    EXPECT_TRUE(PumpUntil([&] { return PageOf(again) == "XY\n"; })) << PageOf(again).toStdString();
    Item(again, "mnuShowLEDs")->trigger();
    EXPECT_TRUE(Child<QFrame>(again, "fraStatus")->isVisible());
    EXPECT_TRUE(LampLit(again, "shpOutput", "#ff0000"));
}

TEST_F(PrinterWindowTest, FontItemsReachThePageAndSaveFontStoresThem) {
    // Two installed families named without a foundry.
    QStringList families = QFontDatabase::families().filter(QRegularExpression(QStringLiteral("^[^\\[]+$")));
    if (families.size() < 2) GTEST_SKIP() << "fewer than two fonts installed";
    if (families.contains("DejaVu Sans Mono")) families.move(families.indexOf("DejaVu Sans Mono"), 0);
    const QString windowFamily = families[0];
    const QString jobFamily = families[1];
    PrinterWindow& w = Open();

    // Answers the font dialog the next item opens: notes its options, then takes the font
    // or cancels.
    QFontDialog::FontDialogOptions options;
    auto answer = [&](std::optional<QFont> font) {
        QTimer::singleShot(0, [&options, font] {
            auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            options = d->options();
            if (font) {
                d->setCurrentFont(*font);
                d->accept();
            } else {
                d->reject();
            }
        });
    };
    QFont big(windowFamily);
    big.setPointSize(14);
    big.setBold(true);

    Item(w, "mnuFixedFontsOnly")->trigger();
    answer(big);
    Item(w, "mnuFontNonJob")->trigger();
    EXPECT_TRUE(options.testFlag(QFontDialog::MonospacedFonts));
    answer(std::nullopt);  // cancelled: nothing changes
    Item(w, "mnuFontNonJob")->trigger();
    Item(w, "mnuFixedFontsOnly")->trigger();
    answer(QFont(jobFamily));
    Item(w, "mnuFontNameOnlyJob")->trigger();
    EXPECT_FALSE(options.testFlag(QFontDialog::MonospacedFonts));

    Out("X\x1b\x19J\x1b\x1cY");  // the job (ESC 19h to ESC 1Ch) prints in the job font
    EXPECT_TRUE(PumpUntil([&] { return PageOf(w) == "XJY"; })) << PageOf(w).toStdString();
    const std::pair<std::string, double> window{windowFamily.toStdString(), 14.0};
    EXPECT_EQ(FontAt(w, 0), window);
    EXPECT_EQ(FontAt(w, 1).first, jobFamily.toStdString());
    EXPECT_EQ(FontAt(w, 2), window);

    Item(w, "mnuSaveFont")->trigger();
    EXPECT_EQ(Setting("LPT3", "FontName"), windowFamily.toStdString());
    EXPECT_EQ(Setting("LPT3", "FontSize"), "14");
    EXPECT_EQ(Setting("LPT3", "FontBold"), "True");
    EXPECT_EQ(Setting("LPT3", "FontItalic"), "False");
    EXPECT_EQ(Setting("LPT3", "JobFontName"), jobFamily.toStdString());
}

}  // namespace
}  // namespace navo::testing

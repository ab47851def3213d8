// The printer window over its model: the On Line item and the switch, the lamps, the
// guest's output on the page, the Edit and Printer menus, the input modes and return
// values as the guest reads them, and the options kept over a reload.

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "core/util/ui/font_dialog.h"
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

// What the font dialog showed as it opened.
struct FontDialogSeen {
    QString Name, Style, Size;
    bool Effects = false;
    bool Underline = false, Strikeout = false;
    QString ColourName;
    QColor Colour;
    QStringList Families;
};

// What the user picks in the font dialog; an empty field is left as the dialog shows it.
struct FontPick {
    QString Name, Style, Size;
    std::optional<bool> Underline, Strikeout;
    QString ColourName;
};

// Answers the font dialog the next item opens: notes what it shows, then picks and takes
// OK, or cancels when there is no pick.
void AnswerFontDialog(FontDialogSeen& seen, std::optional<FontPick> pick) {
    QTimer::singleShot(0, [&seen, pick] {
        auto* d = qobject_cast<FontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no font dialog";
        auto* name = d->findChild<QLineEdit*>("txtFontName");
        auto* style = d->findChild<QListWidget*>("lstFontStyle");
        auto* size = d->findChild<QLineEdit*>("txtFontSize");
        auto* families = d->findChild<QListWidget*>("lstFontName");
        ASSERT_TRUE(name && style && size && families);
        seen = FontDialogSeen{};
        seen.Name = name->text();
        seen.Style = style->currentItem()->text();
        seen.Size = size->text();
        for (int row = 0; row < families->count(); ++row) seen.Families << families->item(row)->text();
        auto* underline = d->findChild<QCheckBox*>("chkUnderline");
        auto* strikeout = d->findChild<QCheckBox*>("chkStrikeout");
        auto* colours = d->findChild<QComboBox*>("cboColor");
        seen.Effects = d->findChild<QGroupBox*>("fraEffects") != nullptr;
        EXPECT_EQ(seen.Effects, underline && strikeout && colours);
        if (seen.Effects) {
            seen.Underline = underline->isChecked();
            seen.Strikeout = strikeout->isChecked();
            seen.ColourName = colours->currentText();
            seen.Colour = colours->currentData().value<QColor>();
        }
        if (!pick) return d->reject();
        if (!pick->Name.isEmpty()) name->setText(pick->Name);
        if (!pick->Style.isEmpty()) style->setCurrentItem(style->findItems(pick->Style, Qt::MatchExactly).value(0));
        if (!pick->Size.isEmpty()) size->setText(pick->Size);
        if (pick->Underline) underline->setChecked(*pick->Underline);
        if (pick->Strikeout) strikeout->setChecked(*pick->Strikeout);
        if (!pick->ColourName.isEmpty()) colours->setCurrentIndex(colours->findText(pick->ColourName));
        QPushButton* ok = d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
        EXPECT_TRUE(ok->isEnabled()) << "the pick is taken";
        if (!ok->isEnabled()) return d->reject();
        ok->click();
    });
}

// Two installed scalable families named without a foundry, a fixed-pitch one first.
QStringList TwoFamilies() {
    QStringList families;
    for (const QString& f : QFontDatabase::families())
        if (QFontDatabase::isScalable(f) && !f.contains('[')) families << f;
    std::stable_partition(families.begin(), families.end(), [](const QString& f) { return QFontDatabase::isFixedPitch(f); });
    return families.mid(0, 2);
}

TEST_F(PrinterWindowTest, FontItemsReachThePageAndSaveFontStoresThem) {
    const QStringList families = TwoFamilies();
    if (families.size() < 2 || !QFontDatabase::isFixedPitch(families[0])) GTEST_SKIP() << "too few fonts installed";
    const QString windowFamily = families[0];
    const QString jobFamily = families[1];
    PrinterWindow& w = Open();
    FontDialogSeen seen;

    // Scalable fonts only; fixed-pitch ones too with "Fixed Fonts Only".
    Item(w, "mnuFixedFontsOnly")->trigger();
    AnswerFontDialog(seen, FontPick{windowFamily, "Bold", "14", {}, {}, {}});
    Item(w, "mnuFontNonJob")->trigger();
    EXPECT_TRUE(seen.Families.contains(windowFamily));
    for (const QString& f : seen.Families)
        EXPECT_TRUE(QFontDatabase::isScalable(f) && QFontDatabase::isFixedPitch(f)) << f.toStdString();
    AnswerFontDialog(seen, std::nullopt);  // cancelled: nothing changes
    Item(w, "mnuFontNonJob")->trigger();
    EXPECT_EQ(seen.Name, windowFamily);
    EXPECT_EQ(seen.Size, "14");
    Item(w, "mnuFixedFontsOnly")->trigger();
    AnswerFontDialog(seen, FontPick{jobFamily, {}, {}, {}, {}, {}});
    Item(w, "mnuFontNameOnlyJob")->trigger();
    EXPECT_TRUE(seen.Families.contains(jobFamily));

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

// The two "All Atributes" items offer the effects and a colour: the window's own for text
// outside jobs, the selection's where it is uniform (else black), each other attribute the
// selection's where uniform; the name items offer no effects and change only names.
TEST_F(PrinterWindowTest, FontDialogPresetsAndAppliesColourAndEffects) {
    const QStringList families = TwoFamilies();
    if (families.size() < 2) GTEST_SKIP() << "too few fonts installed";
    PrinterWindow& w = Open();
    const PrinterPage& page = w.Console().Page();
    auto* text = Child<QTextEdit>(w, "txtPage");
    const auto select = [&](int from, int to) {
        QTextCursor c = text->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        text->setTextCursor(c);
    };
    FontDialogSeen seen;

    AnswerFontDialog(seen, FontPick{families[0], "Italic", "10", true, false, "Blue"});
    Item(w, "mnuFontNonJob")->trigger();
    EXPECT_TRUE(seen.Effects);
    EXPECT_EQ(seen.ColourName, "Black") << "the window's fore colour at first";
    // ESC "4": dark red; ESC 02h: bold.
    Out("A\x1b" "4B\x1b\x02" "C");
    ASSERT_TRUE(PumpUntil([&] { return PageOf(w) == "ABC"; })) << PageOf(w).toStdString();
    const PrinterCharFormat a = page.FormatAt(0);
    EXPECT_EQ(a.Font, families[0].toStdString());
    EXPECT_EQ(a.Size, 10);
    EXPECT_TRUE(a.Italic && a.Underline && !a.Bold && !a.Strikeout);
    EXPECT_EQ(a.Colour, (PrinterRgb{0, 0, 255}));
    AnswerFontDialog(seen, std::nullopt);
    Item(w, "mnuFontNonJob")->trigger();
    EXPECT_EQ(seen.Colour, QColor(0, 0, 255)) << "the window's fore colour as chosen";

    // B and C: uniform but for bold, which comes from the page control's font.
    select(1, 3);
    AnswerFontDialog(seen, FontPick{"", "Bold", "", false, true, "Green"});
    Item(w, "mnuFontForEdit")->trigger();
    EXPECT_EQ(seen.Name, families[0]);
    EXPECT_EQ(seen.Style, "Italic");
    EXPECT_EQ(seen.Size, "10");
    EXPECT_TRUE(seen.Effects && seen.Underline && !seen.Strikeout);
    EXPECT_EQ(seen.ColourName, "Custom");
    EXPECT_EQ(seen.Colour, QColor(143, 0, 0));
    for (const std::size_t at : {1, 2}) {
        SCOPED_TRACE(at);
        const PrinterCharFormat f = page.FormatAt(at);
        EXPECT_EQ(f.Font, families[0].toStdString());
        EXPECT_TRUE(f.Bold && !f.Italic && !f.Underline && f.Strikeout);
        EXPECT_EQ(f.Colour, (PrinterRgb{0, 128, 0}));
    }
    EXPECT_EQ(page.FormatAt(0), a);

    // Mixed colours preset black; a cancel changes nothing.
    select(0, 3);
    AnswerFontDialog(seen, std::nullopt);
    Item(w, "mnuFontForEdit")->trigger();
    EXPECT_EQ(seen.ColourName, "Black");
    EXPECT_EQ(seen.Style, "Regular") << "mixed bold and italic";
    EXPECT_EQ(page.FormatAt(0), a);

    // The name items: no effects, the name alone.
    select(1, 3);
    AnswerFontDialog(seen, FontPick{families[1], "Regular", "30", {}, {}, {}});
    Item(w, "mnuFontForSelection")->trigger();
    EXPECT_FALSE(seen.Effects);
    EXPECT_EQ(seen.Name, families[0]);
    EXPECT_EQ(page.FormatAt(2).Font, families[1].toStdString());
    EXPECT_TRUE(page.FormatAt(2).Bold);
    EXPECT_EQ(page.FormatAt(2).Size, 10);
    EXPECT_EQ(page.FormatAt(2).Colour, (PrinterRgb{0, 128, 0}));
    AnswerFontDialog(seen, std::nullopt);
    Item(w, "mnuFontNameOnlyJob")->trigger();
    EXPECT_FALSE(seen.Effects);
}

}  // namespace
}  // namespace navo::testing

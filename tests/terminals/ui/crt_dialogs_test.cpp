// The CRT console's three dialogs on the off-screen platform, driven through their
// widgets: colours (schemes, colour edits, files, OK and Cancel), key definitions (typed
// caret text, marks, OK, Apply, Cancel, Ctrl+Tab, a key file saved back unchanged) and
// abilities (associations, Clear All, the Definitions tab and Apply into the window).

#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "core/host/binary_io.h"
#include "terminal_fixture.h"
#include "testkit/scripted_window_services.h"
#include "terminals/crt_definition_files.h"
#include "terminals/ui/crt_abilities_dialog.h"
#include "terminals/ui/crt_colors_dialog.h"
#include "terminals/ui/key_definitions_dialog.h"

namespace navo::testing {
namespace {

using namespace std::string_literals;

// Works the CRT dialogs through widgets found by object name and checks what reaches the console's
// definition, palette and screen, the host's message boxes and its stored settings. The colour
// dialog is modal, so DialogsTest acts on it from a timer while the command waits; the key and
// abilities dialogs are shown without blocking and driven directly. They edit the console that
// CrtTest has loaded, and files go into a directory of the running test. Child fails the test when
// a widget is missing.
template <typename T>
T* Child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Key fields tell their state by this colour: black as stored, green for a valid edit, red for
// text that cannot be stored.
QColor TextColour(QLineEdit* e) { return e->palette().color(QPalette::Text); }

class DialogsTest : public CrtTest {
protected:
    DialogsTest() {
        // The process id and the test's name keep tests that run side by side out of each other's
        // files.
        dir = std::filesystem::temp_directory_path() /
              ("navo_dialogs_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    ~DialogsTest() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }

    // Runs the colour command; `inside` acts on the open dialog and closes it.
    void Colours(const std::function<void(CrtColorsDialog&)>& inside) {
        bool ran = false;
        // EditCrtColours does not return while the dialog is open, so the timer is set first and
        // fires inside the dialog's event loop.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<CrtColorsDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            ran = true;
            inside(*d);
            // Without this reject the command would not return when a test leaves the dialog open,
            // as ColourFilesSavedLoadedAndRefused does after its two saves.
            if (d->isVisible()) d->reject();
        });
        EditCrtColours(crt, host, files, nullptr);
        EXPECT_TRUE(ran);
    }
    CrtPalette Scheme(int code) {
        CrtPalette p{};
        uint32_t cursor = 0;
        LoadColorScheme(code, p, cursor);
        return p;
    }

    ScriptedWindowServices files;
    std::filesystem::path dir;
};

TEST_F(DialogsTest, ColoursOpenWithTheSchemeAndOkHandsItBack) {
    crt.ColorsCode = 4;
    // A value foreign to scheme 4: the dialog must start from ColorsCode, so OK gives back the
    // plain scheme without it.
    crt.Palette[5] = 0x123456;
    crt.Definition().CursorType = 3;
    Colours([](CrtColorsDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Color Scheme for CRT3");
        EXPECT_EQ(Child<QComboBox>(&d, "comboColors")->currentText(), "Green");
        EXPECT_EQ(Child<QLabel>(&d, "lblColorsName")->text(), "Green");
        // Sample of text colour 15 on background 0: green on black.
        const QString css = Child<QLabel>(&d, "lblSamples240")->styleSheet();
        // Sample 240 is 15 * 16 + 0, the text colour times 16 plus the background.
        EXPECT_TRUE(css.contains("background-color: #000000") && css.contains("color: #00ff00")) << css.toStdString();
        QTest::mouseClick(Child<QPushButton>(&d, "OKButton"), Qt::LeftButton);
    });
    EXPECT_EQ(crt.Palette, Scheme(4));
    EXPECT_EQ(crt.CursorColor, RgbColor(0, 255, 0));
    EXPECT_EQ(crt.ColorsName, "Green");
    EXPECT_EQ(crt.Definition().CursorType, 3);
    // The place is kept without a window state.
    EXPECT_NE(host.ReadSetting("ColorConfig", "Top", "none"), "none");
    EXPECT_EQ(host.ReadSetting("ColorConfig", "WindowState", "none"), "none");
}

TEST_F(DialogsTest, EditedColourTurnsCustomAndCancelReturnsNothing) {
    crt.ColorsCode = 2;
    const CrtPalette before = crt.Palette;
    Colours([](CrtColorsDialog& d) {
        // Replaces the colour chooser, which would otherwise wait for a user. Colours keep red in
        // the low byte, so 0000FFh is shown as #ff0000.
        d.ChooseColor = [](uint32_t, QWidget*) { return std::optional<uint32_t>(0x0000FF); };
        QTest::mouseClick(Child<QPushButton>(&d, "cmdEditColor3"), Qt::LeftButton);
        EXPECT_EQ(Child<QComboBox>(&d, "comboColors")->currentText(), "Custom");
        EXPECT_EQ(Child<QLabel>(&d, "lblColorsName")->text(), "Custom");
        EXPECT_TRUE(Child<QPushButton>(&d, "cmdEditColor3")->styleSheet().contains("#ff0000"));
        d.ChooseColor = [](uint32_t, QWidget*) { return std::nullopt; };  // cancelled chooser
        QTest::mouseClick(Child<QPushButton>(&d, "cmdEditColor16"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(&d, "CancelButton"), Qt::LeftButton);
    });
    EXPECT_EQ(crt.Palette, before);
    EXPECT_EQ(crt.ColorsCode, 2);
    // The close box is Cancel too.
    Colours([](CrtColorsDialog& d) {
        d.ChooseColor = [](uint32_t, QWidget*) { return std::optional<uint32_t>(1); };
        QTest::mouseClick(Child<QPushButton>(&d, "cmdEditColor16"), Qt::LeftButton);
        d.close();
    });
    EXPECT_EQ(crt.ColorsCode, 2);
    // Button 16 edits the cursor colour, so this is the value that must not have become 1.
    EXPECT_NE(crt.CursorColor, 1u);
}

TEST_F(DialogsTest, ColourFilesSavedLoadedAndRefused) {
    crt.ColorsCode = 5;
    // The answers are used in order: mine.txt is refused for its extension, with a box and no
    // file, then Amber.CLR is written. The name is asked for both times, as the check comes after
    // the answer.
    files.Answers = {Path("mine.txt"), Path("Amber.CLR")};
    Colours([](CrtColorsDialog& d) {
        QTest::mouseClick(Child<QPushButton>(&d, "cmdSaveFile"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(&d, "cmdSaveFile"), Qt::LeftButton);
    });
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Refuse");
    EXPECT_FALSE(std::filesystem::exists(Path("mine.txt")));
    EXPECT_EQ(std::filesystem::file_size(Path("Amber.CLR")), 72u);
    EXPECT_EQ(files.Asked, (std::vector<std::string>{"save CLR", "save CLR"}));

    // Another scheme than the saved one, so the palette of scheme 5 found below must come from the
    // file.
    crt.ColorsCode = 1;
    files.Answers = {Path("Amber.CLR")};
    Colours([](CrtColorsDialog& d) {
        QTest::mouseClick(Child<QPushButton>(&d, "cmdLoadFile"), Qt::LeftButton);
        EXPECT_EQ(Child<QLabel>(&d, "lblColorsName")->text(), "Amber.CLR");
        EXPECT_EQ(Child<QComboBox>(&d, "comboColors")->currentText(), "Custom");
        QTest::mouseClick(Child<QPushButton>(&d, "OKButton"), Qt::LeftButton);
    });
    // A loaded file counts as a custom palette, code 0, and is named after the file without its
    // directory.
    EXPECT_EQ(crt.ColorsCode, 0);
    EXPECT_EQ(crt.ColorsName, "Amber.CLR");
    EXPECT_EQ(crt.Palette, Scheme(5));
}

class KeyDialogTest : public DialogsTest {
protected:
    KeyDialogTest() : dialog(crt.Definition(), host) { dialog.show(); }
    // The column m goes by modifier, 0 for the key alone, and matches the second index of the
    // definition's tables. FieldIndex turns table, row and column into the dialog's field number.
    QLineEdit* Field(KeyTable t, int row, int m) { return dialog.Field(KeyDefinitionsModel::FieldIndex(t, row, m)); }
    void Click(const char* name) { QTest::mouseClick(Child<QPushButton>(&dialog, name), Qt::LeftButton); }
    KeyDefinitionsDialog dialog;
};

// Caret text stands for control characters: ^[ is ESC, so ^[[A is stored as ESC, [ and A. A caret
// before a small letter is no such pair, which makes ^a red.
TEST_F(KeyDialogTest, TypedCaretTextStoredOnOk) {
    QLineEdit* f1 = Field(KeyTable::Function, 0, 0);
    EXPECT_EQ(dialog.windowTitle(), "Key Definitions");
    EXPECT_EQ(Field(KeyTable::Navigate, 3, 0)->text(), "^[H");
    EXPECT_EQ(TextColour(f1), QColor(0, 0, 0));
    dialog.Tabs()->setCurrentIndex(2);
    QTest::keyClicks(f1, "^[[A");
    EXPECT_EQ(TextColour(f1), QColor(0, 128, 0));
    QTest::keyClicks(Field(KeyTable::Navigate, 0, 1), "^a");
    EXPECT_EQ(TextColour(Field(KeyTable::Navigate, 0, 1)), QColor(255, 0, 0));

    // One red field stops the whole store: the valid F1 string is not written either, and the
    // dialog stays open.
    Click("cmdOK");
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "String Error");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(crt.Definition().FunctionKeys[0][0], "");

    Field(KeyTable::Navigate, 0, 1)->clear();
    Click("cmdOK");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(crt.Definition().FunctionKeys[0][0], "\x1b[A");
    EXPECT_EQ(crt.Definition().NavigateKeys[0][1], "");
}

TEST_F(KeyDialogTest, ApplyBlacksFieldsAndCancelKeepsTheStrings) {
    QLineEdit* ins = Field(KeyTable::Edit, 0, 4);
    dialog.Tabs()->setCurrentIndex(1);
    QTest::keyClicks(ins, "x^Iy");
    Click("cmdApply");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(TextColour(ins), QColor(0, 0, 0));
    EXPECT_EQ(crt.Definition().EditKeys[0][4], "x\ty");
    QTest::keyClicks(ins, "z");
    Click("cmdCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(crt.Definition().EditKeys[0][4], "x\ty");
    // Closing keeps the place, and the state.
    EXPECT_EQ(host.ReadSetting("CRToptions", "WindowState", "none"), "0");
    EXPECT_NE(host.ReadSetting("CRToptions", "Top", "none"), "none");
    EXPECT_NE(host.ReadSetting("CRToptions", "Left", "none"), "none");
}

TEST_F(KeyDialogTest, F6AltDisabledAndCtrlTabWraps) {
    QLineEdit* f6alt = Field(KeyTable::Function, 5, kModAlt);
    EXPECT_FALSE(f6alt->isEnabled());
    EXPECT_EQ(f6alt->palette().color(QPalette::Disabled, QPalette::Base), QColor(200, 200, 200));
    ASSERT_EQ(dialog.Tabs()->count(), 4);
    dialog.Tabs()->setCurrentIndex(3);
    QLineEdit* f1alt = Field(KeyTable::Function, 0, kModAlt);
    // The key goes to a field, where the focus is while typing, and must still turn the page: from
    // 3, the last of four, to 0, and then from 0 to 1.
    QTest::keyClick(f1alt, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 0);
    QTest::keyClick(Field(KeyTable::Navigate, 0, 0), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 1);
}

// The dialog has to be built after the files are loaded, so this test does not use KeyDialogTest.
// Pressing OK with no edit must keep the same bytes, though caret text has to tell a control
// character from a literal caret.
TEST_F(DialogsTest, KeyFileWithEveryByteSavedBackUnchanged) {
    // Every byte 00 to FF in the strings, literal carets among them, and the unshown row 12.
    CrtDefinition d;
    int k = 0;
    auto fill = [&](auto& table) {
        for (auto& row : table)
            for (std::string& s : row) {
                s.clear();
                // The start moves by 7 from string to string: string 1 runs from 07h to FFh and
                // then from 00h to 06h.
                for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>((b + 7 * k) & 0xFF));
                // A literal caret can look like the start of a caret pair: one stands before a
                // byte from 00h to 3Fh here, and one ends the string with nothing after it.
                s += "^" + std::string(1, static_cast<char>(k % 64)) + "^";
                ++k;
            }
    };
    fill(d.NavigateKeys);
    fill(d.EditKeys);
    fill(d.FunctionKeys);
    const std::string original = Path("every.kbd"), fkyOriginal = Path("every.fky");
    ASSERT_TRUE(SaveKeyboardDefinitions(host, original, d));
    ASSERT_TRUE(SaveFunctionKeyDefinitions(host, fkyOriginal, d));
    ASSERT_TRUE(LoadKeyboardDefinitions(host, original, crt.Definition()));
    ASSERT_TRUE(LoadFunctionKeyDefinitions(host, fkyOriginal, crt.Definition()));

    KeyDefinitionsDialog dialog(crt.Definition(), host);
    dialog.show();
    QTest::mouseClick(Child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(SaveKeyboardDefinitions(host, Path("again.kbd"), crt.Definition()));
    ASSERT_TRUE(SaveFunctionKeyDefinitions(host, Path("again.fky"), crt.Definition()));
    std::vector<uint8_t> a, b;
    std::string error;
    for (auto [first, second] : {std::pair{original, Path("again.kbd")}, std::pair{fkyOriginal, Path("again.fky")}}) {
        ASSERT_TRUE(ReadWholeFile(first, a, error));
        ASSERT_TRUE(ReadWholeFile(second, b, error));
        EXPECT_EQ(a, b) << second;
    }
    EXPECT_TRUE(host.Boxes.empty());
}

// This dialog gets the console itself, where the key dialog gets its definition: Apply also
// resizes the screen.
class AbilitiesDialogTest : public DialogsTest {
protected:
    AbilitiesDialogTest() : dialog(crt, host) { dialog.show(); }
    void Click(const char* name) { QTest::mouseClick(Child<QPushButton>(&dialog, name), Qt::LeftButton); }
    // Selects ability `code` in the abilities list (found by its item data).
    void PickAbility(int code) {
        auto* list = Child<QListWidget>(&dialog, "lstAbilities");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == code) list->setCurrentRow(i);
    }
    CrtAbilitiesDialog dialog;
};

TEST_F(AbilitiesDialogTest, ApplyWritesBothTablesResizesAndSetsNoWrap) {
    EXPECT_EQ(dialog.windowTitle(), "CRT Abilities");
    auto* scc = Child<QListWidget>(&dialog, "lstSCC");
    auto* ecc = Child<QListWidget>(&dialog, "lstECC");
    // The row is the character code. Its text gives the code in decimal and hex with the ability's
    // name, and the item data holds the ability's number, 1 for Bell.
    EXPECT_EQ(scc->item(7)->text(), "  7   (07)-Bell");
    EXPECT_EQ(scc->item(7)->data(Qt::UserRole).toInt(), 1);
    scc->setCurrentRow(0x80);
    PickAbility(34);
    // Add gives the picked ability to the selected row of the table on the visible page, here SCC
    // and further down ECC.
    Click("cmdAdd");
    EXPECT_EQ(scc->item(0x80)->text(), "128   (80)-CCursorDown");
    EXPECT_EQ(Child<QLabel>(&dialog, "lblLastSelected")->text(), "128   (80)-CCursorDown");

    dialog.Tabs()->setCurrentIndex(1);
    ecc->setCurrentRow(0x41);
    PickAbility(9);
    Click("cmdAdd");
    dialog.Tabs()->setCurrentIndex(2);
    EXPECT_FALSE(Child<QWidget>(&dialog, "picFixed")->isVisible());
    // The example is read against the ruler: C at 0, x at 1, y at 2.
    EXPECT_EQ(Child<QLabel>(&dialog, "lblExample")->text(), "Cxy");
    EXPECT_EQ(Child<QLabel>(&dialog, "lblRuler")->text(), "0123");
    auto* columns = Child<QLineEdit>(&dialog, "txtColumns");
    // Without the selection the digits would be added to the number already there.
    columns->selectAll();
    QTest::keyClicks(columns, "100");
    Child<QCheckBox>(&dialog, "chkNoWrap")->setChecked(false);
    Click("cmdApply");
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_EQ(crt.Definition().SCC[0x80], 34);
    EXPECT_EQ(crt.Definition().ECC[0x41], 9);
    EXPECT_EQ(crt.Definition().Columns, 100);
    // Apply has resized the screen itself; columns count from 0, so 100 of them end at 99.
    EXPECT_EQ(crt.Screen().LastColumn(), 99);
    EXPECT_FALSE(crt.Definition().NoWrap);
}

// Clear All goes by the visible page: with ECC in front its 256 rows lose their abilities, 0
// meaning none, while SCC keeps ESC, ability 7, at 1Bh.
TEST_F(AbilitiesDialogTest, ClearAllEmptiesOnlyTheVisibleTable) {
    dialog.Tabs()->setCurrentIndex(1);
    Click("cmdRemoveAll");
    auto* ecc = Child<QListWidget>(&dialog, "lstECC");
    for (int i = 0; i < 256; ++i) EXPECT_EQ(ecc->item(i)->data(Qt::UserRole).toInt(), 0) << i;
    EXPECT_EQ(Child<QListWidget>(&dialog, "lstSCC")->item(0x1B)->text(), " 27   (1B)-ESC");
    // Remove without a selected line does nothing.
    Click("cmdRemove");
    Click("cmdOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(crt.Definition().ECC[0x12], 0);
    EXPECT_EQ(crt.Definition().SCC[0x1B], 7);
}

// 68 lines are out of range and turn the field red. Offset 2 puts x where Cxy already has y, so
// the example reads Error. OK then refuses with a single box and writes nothing: GotoOffsetX is
// still 1.
TEST_F(AbilitiesDialogTest, RedFieldRefusesOkAndCtrlTabWraps) {
    dialog.Tabs()->setCurrentIndex(2);
    auto* lines = Child<QLineEdit>(&dialog, "txtLines");
    lines->selectAll();
    QTest::keyClicks(lines, "68");
    EXPECT_EQ(TextColour(lines), QColor(255, 0, 0));
    auto* offX = Child<QLineEdit>(&dialog, "txtGotoOffsetX");
    offX->selectAll();
    QTest::keyClicks(offX, "2");
    EXPECT_EQ(Child<QLabel>(&dialog, "lblExample")->text(), "Error");
    Click("cmdOK");
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Definition Errors");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(crt.Definition().GotoOffsetX, 1);
    // Page 2 is the last one here, so Ctrl+Tab goes round to 0, even with a red field left on the
    // page.
    QTest::keyClick(offX, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 0);
    EXPECT_TRUE(Child<QWidget>(&dialog, "picFixed")->isVisible());
}

}  // namespace
}  // namespace navo::testing

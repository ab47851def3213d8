// The load/save dialog and the progress window on the off-screen platform.
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "disassembler/ui/load_save_dialog.h"
#include "disassembler/ui/qt_memory_host.h"
#include "disassembler/ui/wait_window.h"
#include "testkit/fake_platform.h"

namespace navo::testing {
namespace {

QColor TextColour(QLineEdit* box) { return box->palette().color(QPalette::Text); }
QColor BackColour(QLineEdit* box) { return box->palette().color(QPalette::Base); }

// Runs `inside` while the dialog's modal loop runs, then leaves it by `leave`.
int Drive(DialogLoadSave& dialog, LoadSaveValues& values, const std::function<void()>& inside) {
    QTimer::singleShot(0, &dialog, [&dialog, inside] {
        inside();
        if (dialog.isVisible()) dialog.reject();
    });
    return dialog.ShowLoadSave(values);
}

template <typename W>
W* Find(QWidget& parent, const char* name) {
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST(DialogLoadSave, ShowsOneHalfOrBothUnderItsTitle) {
    FakePlatform host;
    LoadSaveValues values;
    DialogLoadSave dialog(host, {});
    dialog.LoadSaveType = "load";
    Drive(dialog, values, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Load File into Memory");
        EXPECT_TRUE(Find<QGroupBox>(dialog, "frmLoad")->isVisible());
        EXPECT_FALSE(Find<QGroupBox>(dialog, "frmSave")->isVisible());
    });
    dialog.JustProperties = true;
    Drive(dialog, values, [&] {
        EXPECT_EQ(dialog.windowTitle(), "Load/Save Properties");
        EXPECT_TRUE(Find<QGroupBox>(dialog, "frmSave")->isVisible());
    });
}

TEST(DialogLoadSave, ColoursFollowTheBoxesAndOkRefusesWithTheProblems) {
    FakePlatform host;
    LoadSaveValues values;
    values.SaveAddress = 0x100;
    values.SaveEnd = 0x1FF;
    DialogLoadSave dialog(host, {});
    dialog.JustProperties = true;
    const int result = Drive(dialog, values, [&] {
        auto* size = Find<QLineEdit>(dialog, "txtSaveSize");
        auto* end = Find<QLineEdit>(dialog, "txtSaveEnd");
        auto* bank = Find<QLineEdit>(dialog, "txtLoadBank");
        EXPECT_EQ(size->text(), "100");
        EXPECT_EQ(TextColour(size), QColor(Qt::black));
        end->setText("FE");  // below the start: the size shows eight digits in red
        EXPECT_EQ(size->text(), "FFFFFFFF");
        EXPECT_EQ(TextColour(size), QColor(Qt::red));
        bank->setText("");
        EXPECT_EQ(BackColour(bank), QColor(Qt::red));
        Find<QPushButton>(dialog, "cmdOK")->click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(host.Boxes.size(), 1u);
        EXPECT_EQ(host.Boxes[0].Title, "Error in Input");
        EXPECT_EQ(host.Boxes[0].Text, "0 <= Load Bank <= F (15)\r\n1 <= Save size <= 10000 (65536)\r\n");
        bank->setText("3");
        EXPECT_EQ(BackColour(bank), QColor(Qt::white));
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(values.SaveEnd, 0x1FF);  // nothing stored
}

TEST(DialogLoadSave, OkStoresSaveKeepsTheDialogOpenAndCloseIsCancel) {
    FakePlatform host;
    LoadSaveValues values;
    LoadSaveValues saved;
    int saves = 0;
    DialogLoadSave dialog(host, [&](const LoadSaveValues& v) {
        saved = v;
        ++saves;
    });
    dialog.JustProperties = true;
    int result = Drive(dialog, values, [&] {
        Find<QLineEdit>(dialog, "txtSaveAddress")->setText("200");
        Find<QCheckBox>(dialog, "chkLoadCode")->setChecked(false);
        Find<QPushButton>(dialog, "cmdSaveSettings")->click();
        EXPECT_TRUE(dialog.isVisible());
        Find<QPushButton>(dialog, "cmdOK")->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(saved.SaveAddress, 0x200);
    EXPECT_EQ(values.SaveAddress, 0x200);
    EXPECT_EQ(values.SaveSize, 0xFFFF - 0x200 + 1);
    EXPECT_FALSE(values.LoadCode);

    result = Drive(dialog, values, [&] {
        Find<QLineEdit>(dialog, "txtLoadAddress")->setText("300");
        dialog.move(70, 50);
        dialog.close();  // the window frame's close
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(values.LoadAddress, 0x100);
    // Its place is kept in twips and taken again by the next dialog.
    EXPECT_EQ(host.ReadSetting("LoadSave", "Top", ""), "750");
    EXPECT_EQ(host.ReadSetting("LoadSave", "Left", ""), "1050");
    DialogLoadSave again(host, {});
    again.show();
    EXPECT_EQ(again.frameGeometry().topLeft(), QPoint(70, 50));
}

TEST(FormWait, TheUserCannotCloseIt) {
    FormWait wait;
    wait.show();
    EXPECT_EQ(wait.windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(wait.close());
    EXPECT_TRUE(wait.isVisible());
    wait.SetMinMAx(0, 6);
    wait.SetValue(4);
    wait.SetValue(7);
    auto* bar = wait.findChild<QProgressBar*>("pbWait");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 6);
    EXPECT_EQ(bar->value(), 4);
    wait.Unload();
    EXPECT_FALSE(wait.isVisible());
}

TEST(QtMemoryHost, ProgressWindowLivesFromShowToClose) {
    FakePlatform host;
    QtMemoryHost memoryHost(host, {}, nullptr);
    memoryHost.ShowProgress("Wait - Disassembling Memory and Writing to file");
    ASSERT_NE(memoryHost.Progress(), nullptr);
    EXPECT_EQ(memoryHost.Progress()->windowTitle(), "Wait - Disassembling Memory and Writing to file");
    memoryHost.SetProgressRange(0, 0);
    EXPECT_EQ(memoryHost.Progress()->Range().Maximum, 32767);
    memoryHost.CloseProgress();
    EXPECT_EQ(memoryHost.Progress(), nullptr);
}

}  // namespace
}  // namespace navo::testing

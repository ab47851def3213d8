// The device assignment dialog, the one window kept above the others, on a real (virtual)
// X screen without a window manager: it stays above the windows its Apply opens. Run under
// xvfb-run with the xcb platform.
#include <QCheckBox>

#include "ioconfig/ui/devices_dialog.h"
#include "screen_fixture.h"
#include "terminals/ui/tty_window.h"

namespace navo::testing {
namespace {

using TopMostScreenTest = ScreenTest;

TEST_F(TopMostScreenTest, TheDevicesDialogStaysAboveTheWindowsItsApplyOpens) {
    // The TTY window of device 3 will open right over the dialog and its buttons.
    Store("Consoles/Left", 200);
    Store("Consoles/Top", 100);
    Store("TTY3/Left", 150);
    Store("TTY3/Top", 50);
    Store("TTY3/Width", 1200);
    Store("TTY3/Height", 900);
    QWidget* atOk = nullptr;
    QWidget* dialog = nullptr;
    RunProgram([&](MainWindow& window) {
        QTimer::singleShot(0, [&] {
            dialog = QApplication::activeModalWidget();
            if (qobject_cast<DevicesDialog*>(dialog) == nullptr) return ADD_FAILURE() << "no devices dialog";
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            dialog->findChild<QCheckBox*>(QStringLiteral("chkTTY3"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("cmdApply"))->click();
            QWidget* tty = Shown<TtyWindow>();
            if (tty == nullptr) return ADD_FAILURE() << "no TTY window";
            EXPECT_TRUE(QTest::qWaitForWindowExposed(tty));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"));
            const QPoint at = ok->mapToGlobal(ok->rect().center());
            EXPECT_TRUE(tty->frameGeometry().contains(at)) << "the TTY window lies over the OK button";
            // The X server's stacking once it has taken both windows' requests.
            (void)QTest::qWaitFor([&] { return (atOk = QApplication::topLevelAt(at)) == dialog; }, 20000);
            dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        window.findChild<QAction*>(QStringLiteral("mnuConsoles"))->trigger();
    });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(atOk, dialog) << "the window under the OK button";
}

}  // namespace
}  // namespace navo::testing

// Windows as they open on a real (virtual) X screen of 1600 x 1000 without a window
// manager: the main window at the left with room for the console; the TTY window of the
// first Boot and the Display and Trace windows wholly on the screen, beside the front
// panel and covering neither it nor one another; stored places off
// the screen are pulled back on; the device assignment dialog stays above the windows its
// Apply opens. Run under xvfb-run with the xcb platform.
#include <QCheckBox>
#include <QScreen>

#include "core/util/ui/window_place.h"
#include "debugger/ui/display_window.h"
#include "devices/ui/com_port_window.h"
#include "mainwindow/ui/about_box.h"
#include "debugger/ui/trace_window.h"
#include "ioconfig/ui/devices_dialog.h"
#include "screen_fixture.h"
#include "terminals/ui/tty_window.h"

namespace navo::testing {
namespace {

class WindowPlaceScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        screen = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(screen.size(), QSize(1600, 1000)) << "run on a 1600 x 1000 screen";
    }
    // The window is up, and wholly on the screen.
    QRect FrameOf(QWidget* w, const char* what) {
        EXPECT_NE(w, nullptr) << what;
        if (w == nullptr) return {};
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w)) << what;
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << what << " at " << frame.x() << "," << frame.y() << " size "
                                            << frame.width() << "x" << frame.height();
        return frame;
    }

    QRect screen;
};

TEST_F(WindowPlaceScreenTest, NewWindowsOpenWhollyOnTheScreenBesideTheFrontPanel) {
    RunProgram([&](MainWindow& window) {
        const QRect panel = window.frameGeometry();
        auto* runStop = window.findChild<QPushButton*>(QStringLiteral("cmdStep"));
        const QRect runStopArea(runStop->mapToGlobal(QPoint()), runStop->size());

        Boot(window);
        const QRect tty = FrameOf(Shown<TtyWindow>(), "TTY");
        window.Menus().mnuToolsDisplay->trigger();
        const QRect display = FrameOf(Shown<DisplayWindow>(), "Display");
        window.Menus().mnuToolsTrace->trigger();
        const QRect trace = FrameOf(Shown<TraceWindow>(), "Trace");

        for (const auto& [frame, what] : {std::pair{tty, "TTY"}, {display, "Display"}, {trace, "Trace"}}) {
            EXPECT_FALSE(frame.intersects(panel)) << what << " over the front panel";
            EXPECT_FALSE(frame.intersects(runStopArea)) << what << " over the Run/Stop button";
        }
        // The screen has room for all of them: none covers another.
        const std::pair<QRect, const char*> windows[] = {{tty, "TTY"}, {display, "Display"}, {trace, "Trace"}};
        for (std::size_t i = 0; i < std::size(windows); ++i)
            for (std::size_t j = i + 1; j < std::size(windows); ++j)
                EXPECT_FALSE(windows[i].first.intersects(windows[j].first))
                    << windows[i].second << " " << Text(windows[i].first) << " and " << windows[j].second << " "
                    << Text(windows[j].first);
    });
}

TEST_F(WindowPlaceScreenTest, TheMainWindowFirstOpensLeftWithRoomForTheConsoleBesideIt) {
    RunProgram([&](MainWindow& window) {
        const QRect panel = window.frameGeometry();
        // Near the corner (no window manager draws a frame: the title bar's grip stands
        // for it), not where the window system would put it.
        EXPECT_EQ(panel.topLeft(), screen.topLeft() + QPoint(kFirstMargin, kFirstMargin + kTitleBarGrip)) << Text(panel);
        EXPECT_GE(screen.right() - panel.right(), kBesideGap + kConsoleRoom) << Text(panel);
        Boot(window);
        const QRect tty = FrameOf(Shown<TtyWindow>(), "TTY");
        EXPECT_EQ(tty.left(), panel.right() + 1 + kBesideGap) << "the console right beside it: " << Text(tty);
    });
}

TEST_F(WindowPlaceScreenTest, StoredPlacesOffTheScreenArePulledBackOn) {
    Store("TTY0/Left", 1500);  // mostly past the right edge
    Store("TTY0/Top", 200);
    Store("HexDisplay/Left", 100);  // mostly below the bottom
    Store("HexDisplay/Top", 990);
    Store("Trace/Left", -3000);  // on a screen no longer attached
    Store("Trace/Top", -3000);
    RunProgram([&](MainWindow& window) {
        Boot(window);
        EXPECT_EQ(FrameOf(Shown<TtyWindow>(), "TTY").top(), 200) << "pulled back across, not up or down";
        window.Menus().mnuToolsDisplay->trigger();
        EXPECT_EQ(FrameOf(Shown<DisplayWindow>(), "Display").left(), 100) << "pulled back up, not across";
        window.Menus().mnuToolsTrace->trigger();
        FrameOf(Shown<TraceWindow>(), "Trace");
    });
}

TEST_F(WindowPlaceScreenTest, TheDevicesDialogStaysAboveTheWindowsItsApplyOpens) {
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
            QTest::qWait(200);
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"));
            const QPoint at = ok->mapToGlobal(ok->rect().center());
            EXPECT_TRUE(tty->frameGeometry().contains(at)) << "the TTY window lies over the OK button";
            atOk = QApplication::topLevelAt(at);
            dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        window.findChild<QAction*>(QStringLiteral("mnuConsoles"))->trigger();
    });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(atOk, dialog) << "the window under the OK button";
}

// Serial Properties opens in the middle of the screen wherever the serial window lies,
// over it too; a dialog with no place of its own (About) opens beside the windows.
TEST_F(WindowPlaceScreenTest, SerialPropertiesOpensInTheMiddleOfTheScreenOtherDialogsBeside) {
    Store("Devices/ConsoleType3", "3");
    Store("Serial3/Left", 570);
    Store("Serial3/Top", 370);
    RunProgram([&](MainWindow& window) {
        auto* serial = Shown<ComPortWindow>();
        ASSERT_NE(serial, nullptr) << "no serial window";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(serial));
        for (const QPoint serialAt : {QPoint(570, 370), QPoint(900, 60)}) {
            serial->move(serialAt);
            QRect frame;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<ComPropertiesDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) return ADD_FAILURE() << "no Serial Properties";
                frame = FrameOf(dialog, "Serial Properties");
                dialog->close();
            });
            serial->findChild<QAction*>(QStringLiteral("mnuPortsProp"))->trigger();
            // Its frame centred; no window manager draws one here, so the title bar's grip
            // stands for it.
            const QPoint off = frame.center() - screen.center();
            EXPECT_TRUE(std::abs(off.x()) <= 1 && std::abs(off.y()) <= kTitleBarGrip)
                << "Serial Properties at " << Text(frame) << " with the serial window at " << Text(serial->frameGeometry());
        }
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (qobject_cast<FormAbout*>(dialog) == nullptr) return ADD_FAILURE() << "no About box";
            const QRect frame = FrameOf(dialog, "About");
            for (QWidget* w : std::initializer_list<QWidget*>{serial, &window})
                EXPECT_FALSE(frame.intersects(w->frameGeometry()))
                    << "About at " << Text(frame) << " over " << w->windowTitle().toStdString() << " at "
                    << Text(w->frameGeometry());
            dialog->close();
        });
        window.findChild<QAction*>(QStringLiteral("mnuHelpAbout"))->trigger();
    });
}

}  // namespace
}  // namespace navo::testing

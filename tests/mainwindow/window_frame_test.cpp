// Windows as they open under a window manager that frames them (a border and a title bar
// the program learns of only once it is shown), on a virtual X screen of 1366 x 768 or
// 1280 x 800: a place stored as a frame's corner reads back as the same place, however
// often the window opens and closes; the first boot's windows, which the screen has no
// room for side by side, and windows stored off the screen open with their whole frame on
// it. The frames are read from the X server. Run under xvfb-run and navo_x_frame_manager
// with the xcb platform.
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "debugger/ui/display_window.h"
#include "mainwindow/ui/about_box.h"
#include "debugger/ui/trace_window.h"
#include "ioconfig/ui/devices_dialog.h"
#include "terminals/ui/tty_window.h"
#include "screen_fixture.h"
#include "x_frame_query.h"

namespace navo::testing {
namespace {

class FramedWindowTest : public ScreenTest {
protected:
    // The frame the window manager has put around the window, as the X server has it;
    // null when the window is not framed within a while.
    static QRect Frame(const QWidget& w) {
        QRect frame;
        if (!QTest::qWaitFor([&] { return !(frame = FrameOnServer(w.winId())).isNull(); }, 5000)) return {};
        return frame;
    }
    // Waits until the window's frame lies wholly on the screen and holds the window at its
    // present size (a resize the program asked for reaches the frame later than the move);
    // `frame` is the frame last read from the X server.
    static bool SettledOnScreen(const QWidget& w, const QRect& screen, QRect& frame) {
        return QTest::qWaitFor(
            [&] {
                frame = FrameOnServer(w.winId());
                return screen.contains(frame) && frame.width() >= w.width() && frame.height() >= w.height();
            },
            2000);
    }
};

TEST_F(FramedWindowTest, TheDevicesWindowOpensWhereItWasClosedEveryTime) {
    Store("Consoles/Left", 200);
    Store("Consoles/Top", 300);
    RunProgram([&](MainWindow& window) {
        ASSERT_FALSE(Frame(window).isNull()) << "no window manager frames the windows";
        for (int opening = 1; opening <= 5; ++opening) {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<DevicesDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) return ADD_FAILURE() << "no devices dialog";
                const QRect frame = Frame(*dialog);
                EXPECT_EQ(frame.topLeft(), QPoint(200, 300)) << "opening " << opening << ": " << Text(frame);
                dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
            });
            window.findChild<QAction*>(QStringLiteral("mnuConsoles"))->trigger();
            EXPECT_EQ(Stored("Consoles/Left"), "3000") << "closing " << opening;
            EXPECT_EQ(Stored("Consoles/Top"), "4500") << "closing " << opening;
        }
    });
}

// Every window of the first boot opens with its whole frame, title bar and its buttons
// too, on a laptop's screen (1366 x 768 or 1280 x 800); the console and Trace Table, which
// the screen has room for, over none of the windows before them.
TEST_F(FramedWindowTest, TheFirstBootsWindowsOpenWhollyOnTheScreen) {
    RunProgram([&](MainWindow& window) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_TRUE(screen.size() == QSize(1366, 768) || screen.size() == QSize(1280, 800))
            << "run on a 1366 x 768 or 1280 x 800 screen";
        std::vector<std::pair<QRect, const char*>> opened;
        const auto opens = [&](QWidget* w, const char* what, bool coversNone) {
            ASSERT_NE(w, nullptr) << what;
            QRect frame = Frame(*w);
            ASSERT_FALSE(frame.isNull()) << what << " not framed";
            // Kept on the screen once the window manager has framed it.
            EXPECT_TRUE(SettledOnScreen(*w, screen, frame))
                << what << " at " << Text(frame) << " not wholly on the screen " << Text(screen);
            if (coversNone) {
                for (const auto& [other, name] : opened)
                    EXPECT_FALSE(frame.intersects(other))
                        << what << " at " << Text(frame) << " over " << name << " at " << Text(other);
            }
            opened.emplace_back(frame, what);
        };
        opens(&window, "main window", true);
        Boot(window);
        opens(Shown<TtyWindow>(), "console", true);
        window.Menus().mnuToolsTrace->trigger();
        opens(Shown<TraceWindow>(), "Trace Table", true);
        window.Menus().mnuToolsDisplay->trigger();
        opens(Shown<DisplayWindow>(), "Hex Display", false);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<DevicesDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return ADD_FAILURE() << "no devices dialog";
            opens(dialog, "I/O Devices", false);
            dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        window.findChild<QAction*>(QStringLiteral("mnuConsoles"))->trigger();
    });
}

// A place stored above the screen (a main window left there) and one past its right edge
// reopen with the whole frame on the screen, title bar and buttons too, once the window
// manager has drawn the frame the program could not know before.
TEST_F(FramedWindowTest, AWindowStoredOffTheScreenReopensWhollyOnIt) {
    Store("Main/Top", -36);
    Store("Main/Left", 100);
    Store("HexDisplay/Left", 1250);
    Store("HexDisplay/Top", 300);
    RunProgram([&](MainWindow& window) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window.Menus().mnuToolsDisplay->trigger();
        for (const auto& [w, what] : {std::pair<QWidget*, const char*>{&window, "main window"},
                                      {Shown<DisplayWindow>(), "Hex Display"}}) {
            ASSERT_NE(w, nullptr) << what;
            QRect frame = Frame(*w);
            ASSERT_FALSE(frame.isNull()) << what << " not framed";
            EXPECT_TRUE(SettledOnScreen(*w, screen, frame))
                << what << " at " << Text(frame) << " not wholly on the screen " << Text(screen);
        }
    });
}

// Dialogs with no place of their own, once the window manager has framed a window (the
// main window's): the About box, a number dialog and the I/O Devices window open beside
// the main window, which leaves them room, instead of at the screen's corner over its
// title bar; a message box opens over the middle of the window that asks.
TEST_F(FramedWindowTest, DialogsWithNoPlaceOpenBesideTheMainWindowMessageBoxesOverIt) {
    RunProgram([&](MainWindow& window) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect main = Frame(window);
        ASSERT_FALSE(main.isNull()) << "no window manager frames the windows";
        // The dialog's frame, once framed and kept on the screen; null when it is not.
        const auto framed = [&](QWidget& dialog) {
            QRect frame = Frame(dialog);
            if (frame.isNull() || !SettledOnScreen(dialog, screen, frame))
                ADD_FAILURE() << dialog.windowTitle().toStdString() << " at " << Text(frame)
                              << " not framed wholly on the screen " << Text(screen);
            return frame;
        };
        const struct {
            const char* Action;
            const char* What;
        } beside[] = {{"mnuHelpAbout", "About"}, {"mnuMaxDrives", "Max Drives"}, {"mnuConsoles", "I/O Devices"}};
        for (const auto& c : beside) {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) return ADD_FAILURE() << "no dialog for " << c.What;
                const QRect frame = framed(*dialog);
                EXPECT_FALSE(frame.intersects(main)) << c.What << " at " << Text(frame) << " over the main window at "
                                                     << Text(main);
                dialog->reject();
            });
            window.findChild<QAction*>(QString::fromLatin1(c.Action))->trigger();
        }
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Box"), QStringLiteral("A message for the main window."),
                        QMessageBox::Ok, &window);
        QTimer::singleShot(0, [&] {
            const QRect frame = framed(box);
            const QPoint off = frame.center() - main.center();
            EXPECT_TRUE(std::abs(off.x()) <= 2 && std::abs(off.y()) <= 20)
                << "message box at " << Text(frame) << ", the main window at " << Text(main);
            box.reject();
        });
        box.exec();
    });
}

}  // namespace
}  // namespace navo::testing

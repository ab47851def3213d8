// Windows as they open under a window manager that frames them (a border and a title bar
// the program learns of only once it is shown), on a virtual X screen of 1366 x 768 or
// 1280 x 800: a place stored as a frame's corner reads back as the same place, however
// often the window opens and closes; the first boot's windows, which the screen has no
// room for side by side, and windows stored off the screen open with their whole frame on
// it; number dialogs asked again open wholly on it each time, and so does a window or
// dialog the program puts off the screen. The frames are read from the X server. Run
// under xvfb-run and navo_x_frame_manager with the xcb platform.
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <functional>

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
    // The title bar's rows of navo_x_frame_manager's frames.
    static constexpr int kTitleBar = 20;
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
// too, on a laptop's screen (1366 x 768 or 1280 x 800). Once all five are open, as they
// then stand (a window the window manager frames late is placed again among the windows
// shown by then): the console and Trace Table, which the screen has room for, over none of
// the windows before them; Hex Display and the I/O Devices window, which find no free room,
// hide no window before them wholly, title bar and all.
TEST_F(FramedWindowTest, TheFirstBootsWindowsOpenWhollyOnTheScreen) {
    RunProgram([&](MainWindow& window) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_TRUE(screen.size() == QSize(1366, 768) || screen.size() == QSize(1280, 800))
            << "run on a 1366 x 768 or 1280 x 800 screen";
        struct Opened {
            QPointer<QWidget> Window;
            const char* What;
            bool CoversNone;  // else: leaves the earlier windows' title bars in view
        };
        std::vector<Opened> opened;
        // The window's frame once the window manager has framed it and it is kept on the
        // screen; null when it is not.
        const auto settled = [&](QWidget& w, const char* what) {
            QRect frame = Frame(w);
            if (frame.isNull() || !SettledOnScreen(w, screen, frame)) {
                ADD_FAILURE() << what << " at " << Text(frame) << " not framed wholly on the screen " << Text(screen);
                return QRect();
            }
            return frame;
        };
        const auto opens = [&](QWidget* w, const char* what, bool coversNone) {
            ASSERT_NE(w, nullptr) << what;
            settled(*w, what);
            opened.push_back({w, what, coversNone});
        };
        opens(&window, "main window", true);
        Boot(window);
        opens(Shown<TtyWindow>(), "console", true);
        // Trace Table and Hex Display one right after the other, before the window manager
        // has framed Trace Table.
        window.Menus().mnuToolsTrace->trigger();
        window.Menus().mnuToolsDisplay->trigger();
        opens(Shown<TraceWindow>(), "Trace Table", true);
        opens(Shown<DisplayWindow>(), "Hex Display", false);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<DevicesDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return ADD_FAILURE() << "no devices dialog";
            opens(dialog, "I/O Devices", false);
            std::vector<QRect> frames;
            for (const Opened& o : opened) frames.push_back(o.Window != nullptr ? settled(*o.Window, o.What) : QRect());
            for (std::size_t i = 0; i < opened.size(); ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    const QRect titleBar(frames[j].topLeft(), QSize(frames[j].width(), kTitleBar));
                    EXPECT_FALSE(opened[i].CoversNone ? frames[i].intersects(frames[j]) : frames[i].contains(titleBar))
                        << opened[i].What << " at " << Text(frames[i]) << (opened[i].CoversNone ? " over " : " hides ")
                        << opened[j].What << " at " << Text(frames[j]);
                }
            }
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

// The number dialogs, each opened from its menu a few times and each time answered out of
// range twice (asked again as a new dialog): every one opens with its whole frame on the
// screen, placed once its frame is known, however late the window manager tells it.
TEST_F(FramedWindowTest, NumberDialogsAskedAgainOpenWhollyOnTheScreenEveryTime) {
    RunProgram([&](MainWindow& window) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_FALSE(Frame(window).isNull()) << "no window manager frames the windows";
        constexpr int kOpenings = 3, kAsks = 3;
        for (const char* action : {"mnuMaxDrives", "mnuMHZ", "mnuMaxCRTs", "mnuMainListenPort"}) {
            for (int opening = 1; opening <= kOpenings; ++opening) {
                int asked = 0;
                QPointer<QWidget> last;
                // Each dialog as it comes (a new one once the last is gone): checked, then
                // answered out of range, or at the last ask cancelled.
                std::function<void()> answer = [&] {
                    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                    if (dialog == nullptr || dialog == last || !dialog->isVisible())
                        return QTimer::singleShot(20, answer);
                    last = dialog;
                    ++asked;
                    QRect frame = Frame(*dialog);
                    EXPECT_TRUE(!frame.isNull() && SettledOnScreen(*dialog, screen, frame))
                        << action << ", opening " << opening << ", ask " << asked << ": at " << Text(frame)
                        << ", not wholly on the screen " << Text(screen);
                    if (asked == kAsks) return dialog->reject();
                    dialog->setTextValue(QStringLiteral("0"));
                    QTimer::singleShot(0, answer);
                    dialog->accept();
                };
                QTimer::singleShot(0, answer);
                auto* item = window.findChild<QAction*>(QString::fromLatin1(action));
                ASSERT_TRUE(item != nullptr && item->isEnabled()) << action;
                item->trigger();
                EXPECT_EQ(asked, kAsks) << action << ", opening " << opening;
            }
        }
    });
}

// A window or dialog the program puts where its frame is not wholly on the screen (above
// it, left of it, past its bottom right corner) is moved onto the screen as it opens, its
// whole frame once the window manager has drawn it.
TEST_F(FramedWindowTest, AWindowOrDialogPutOffTheScreenOpensWhollyOnIt) {
    RunProgram([&](MainWindow& window) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_FALSE(Frame(window).isNull()) << "no window manager frames the windows";
        const QPoint places[] = {{300, -150}, {-200, 300}, {screen.right() - 50, screen.bottom() - 30}};
        const std::pair<Qt::WindowType, const char*> kinds[] = {
            {Qt::Dialog, "dialog"}, {Qt::Window, "window"}, {Qt::Tool, "tool window"}};
        for (const auto& [type, kind] : kinds) {
            for (const QPoint& at : places) {
                QWidget opened(&window, type);
                opened.resize(320, 160);
                opened.move(at);
                opened.show();
                QRect frame = Frame(opened);
                EXPECT_TRUE(!frame.isNull() && SettledOnScreen(opened, screen, frame))
                    << kind << " put at " << at.x() << "," << at.y() << ": at " << Text(frame)
                    << ", not wholly on the screen " << Text(screen);
            }
        }
    });
}

}  // namespace
}  // namespace navo::testing

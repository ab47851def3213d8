// Windows as they open under a window manager that frames them (a border and a title bar
// the program learns of only once it is shown), on a virtual X screen of 1366 x 768: a
// place stored as a frame's corner reads back as the same place, however often the window
// opens and closes; the first boot's windows, which the screen has no room for side by
// side, leave one another's title bars and the console's last line uncovered. The frames are read from the X server. Run under xvfb-run and
// navo_x_frame_manager with the xcb platform.
#include <QPushButton>

#include "debugger/ui/display_window.h"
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

TEST_F(FramedWindowTest, TheFirstBootsWindowsLeaveTitleBarsAndTheConsolesLastLineUncovered) {
    RunProgram([&](MainWindow& window) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(screen.size(), QSize(1366, 768)) << "run on a 1366 x 768 screen";
        std::vector<std::pair<QRect, int>> opened;  // each frame and its title bar's rows
        std::vector<const char*> names;
        const auto opens = [&](QWidget* w, const char* what) {
            ASSERT_NE(w, nullptr) << what;
            const QRect frame = Frame(*w);
            ASSERT_FALSE(frame.isNull()) << what << " not framed";
            const int titleRows = w->geometry().top() - frame.top();
            const QRect visible = frame.intersected(screen);
            EXPECT_TRUE(frame.top() >= screen.top() && visible.height() >= titleRows &&
                        2 * visible.width() * visible.height() >= frame.width() * frame.height())
                << what << " at " << Text(frame) << ": its title bar or half of it off the screen";
            const auto near = [](int a, int b) { return std::abs(a - b) < 12; };
            for (std::size_t i = 0; i < opened.size(); ++i) {
                const auto& [other, rows] = opened[i];
                EXPECT_FALSE(frame.intersects(QRect(other.topLeft(), QSize(other.width(), rows))))
                    << what << " at " << Text(frame) << " over the title bar of " << names[i] << " at " << Text(other);
                EXPECT_FALSE((near(frame.left(), other.left()) || near(frame.right(), other.right())) &&
                             (near(frame.top(), other.top()) || near(frame.bottom(), other.bottom())))
                    << what << " at " << Text(frame) << " at a corner of " << names[i] << " at " << Text(other);
            }
            if (opened.size() >= 2) {  // the console's last text line, above its frame's bottom edge
                const QRect console = opened[1].first;
                EXPECT_FALSE(frame.intersects(QRect(console.left(), console.bottom() - 16, console.width(), 14)))
                    << what << " at " << Text(frame) << " over the console's last line";
            }
            opened.emplace_back(frame, titleRows);
            names.push_back(what);
        };
        opens(&window, "main window");
        Boot(window);
        opens(Shown<TtyWindow>(), "console");
        window.Menus().mnuToolsTrace->trigger();
        opens(Shown<TraceWindow>(), "Trace Table");
        window.Menus().mnuToolsDisplay->trigger();
        opens(Shown<DisplayWindow>(), "Hex Display");
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<DevicesDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return ADD_FAILURE() << "no devices dialog";
            opens(dialog, "I/O Devices");
            dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        window.findChild<QAction*>(QStringLiteral("mnuConsoles"))->trigger();
    });
}

}  // namespace
}  // namespace navo::testing

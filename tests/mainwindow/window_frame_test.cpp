// Windows as they open under a window manager that frames them (a border and a title bar
// the program learns of only once it is shown), on a virtual X screen of 1366 x 768: a
// place stored as a frame's corner reads back as the same place, however often the window
// opens and closes. The frames are read from the X server. Run under xvfb-run and
// navo_x_frame_manager with the xcb platform.
#include <QPushButton>

#include "ioconfig/ui/devices_dialog.h"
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
        QTest::qWaitFor([&] { return !(frame = FrameOnServer(w.winId())).isNull(); }, 5000);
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

}  // namespace
}  // namespace navo::testing

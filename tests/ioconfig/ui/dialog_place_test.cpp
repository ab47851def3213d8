// Where the I/O configuration dialogs stand: each keeps "Top" and "Left" in twips under
// its own section, written when it closes in the normal state only and read back when it
// opens again.

#include <QDialog>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "ioconfig/ui/board_config_dialog.h"
#include "ioconfig/ui/devices_dialog.h"
#include "ioconfig/ui/interrupts_dialog.h"
#include "ioconfig/ui/remap_dialog.h"
#include "system_fixture.h"

namespace navo {
namespace {

using testing::SystemTest;

class DialogPlaceTest : public SystemTest {
protected:
    DialogPlaceTest() : boards(sys.Boards) { sys.InitMachine(); }
    std::unique_ptr<QDialog> Open(const std::string& section) {
        if (section == "Consoles") return std::make_unique<DevicesDialog>(m, io, 8);
        if (section == "IOConfig") return std::make_unique<BoardConfigDialog>(m, io, &boards.RealHard.TUARTBoard, nullptr);
        if (section == "Interrupts")
            return std::make_unique<InterruptsDialog>(InterruptTargets{m, io, &boards.RealHard.TUARTBoard}, host,
                                                      [](const char*, const char*) { return std::string(); });
        return std::make_unique<RemapDialog>(io.Router, host);
    }
    IoBoards& boards;
};

TEST_F(DialogPlaceTest, PlaceIsSavedInTheNormalStateOnlyAndRestored) {
    // Nothing stored yet: the dialog is left where the window system puts it.
    EXPECT_FALSE(Open("IORemap")->testAttribute(Qt::WA_Moved));

    int step = 0;
    for (const char* section : {"Consoles", "IOConfig", "Interrupts", "IORemap"}) {
        SCOPED_TRACE(section);
        const QPoint at(40 + 10 * step, 30 + 5 * step);
        ++step;
        {
            auto d = Open(section);
            d->show();
            d->move(at);
            d->reject();
        }
        EXPECT_EQ(host.ReadSetting(section, "Left", ""), std::to_string(at.x() * 15));
        EXPECT_EQ(host.ReadSetting(section, "Top", ""), std::to_string(at.y() * 15));
        auto again = Open(section);
        again->show();
        // Where its frame would run past the screen's right edge (the interrupts dialog is
        // wider than the test screen), moved left onto it.
        const QRect screen = again->screen()->availableGeometry();
        const int width = again->frameGeometry().width();
        const int left = at.x() + width > screen.right() + 1 ? std::max(screen.left(), screen.right() + 1 - width) : at.x();
        EXPECT_EQ(again->frameGeometry().topLeft(), QPoint(left, at.y()));
    }

    // Closed minimised or maximised: the last normal place stays stored.
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        auto d = Open("IORemap");
        d->show();
        d->move(300, 200);
        d->setWindowState(state);
        d->accept();
        EXPECT_EQ(host.ReadSetting("IORemap", "Left", ""), std::to_string((40 + 30) * 15));
    }
}

}  // namespace
}  // namespace navo

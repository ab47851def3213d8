// The device assignment window's Apply with the program's real console windows on the
// off-screen platform: a row that changes kind closes the old window (its settings are
// written) and opens the new one, a row set to none keeps no window, an unchanged row keeps
// its window object, and a change made while a guest's port access waits in a yield leaves
// the guest talking to the generic device. The dialog stays above the other windows and
// steps aside while Apply and OK open them.

#include <QApplication>
#include <QCheckBox>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include "devices/ui/device_windows.h"
#include "ioconfig/device_assignment_model.h"
#include "ioconfig/ui/devices_dialog.h"
#include "terminals/ui/terminal_windows.h"
#include "system_fixture.h"

namespace navo {
namespace {

using testing::SystemTest;

struct NoServices : ConsoleWindowServices {
    std::string GetFileName(std::string_view, std::string_view, std::string_view) override { return ""; }
    void ShowHelp(int) override {}
};

struct NoPrinters : HostPrinters {
    std::vector<std::string> Printers() override { return {}; }
    std::string CurrentPrinter() override { return ""; }
    void SetCurrentPrinter(const std::string&) override {}
    bool PrintFile(const std::string&, const std::string&, const std::string&, std::string&) override {
        return false;
    }
};

class DeviceAssignmentWindowsTest : public SystemTest {
protected:
    DeviceAssignmentWindowsTest()
        : terminals(m, io.Devices, services, ""), windows(m, io.Devices, services, &terminals, ports, printers) {
        io.Devices.ConsoleWindows = &windows;
        sys.InitMachine();
    }
    ~DeviceAssignmentWindowsTest() override { io.Devices.ConsoleWindows = nullptr; }

    // Every kind registered for the device number, as the windows that are visible.
    int WindowsOf(int device) {
        int shown = 0;
        if (terminals.CRTWindow(device) != nullptr) shown += terminals.CRTWindow(device)->isVisible() ? 1 : 100;
        if (terminals.TerminalWindow(device) != nullptr)
            shown += terminals.TerminalWindow(device)->isVisible() ? 1 : 100;
        for (int32_t kind : {ConsoleComPort, ConsolePrinter, ConsoleSpooler, ConsoleNetPort})
            if (QWidget* w = windows.RegisteredWindow(kind, device)) shown += w->isVisible() ? 1 : 100;
        return shown;
    }
    // Sets the rows as the window would show them after the user's clicks, and applies.
    void Apply(std::initializer_list<std::pair<int, int32_t>> rows) {
        DeviceAssignmentModel model(m, io, 8);
        for (auto [device, kind] : rows) model.Rows[device] = kind;
        ASSERT_TRUE(model.Apply(host));
    }

    NoServices services;
    NetPortPorts ports;
    NoPrinters printers;
    TerminalWindows terminals;
    DeviceWindows windows;
};

TEST_F(DeviceAssignmentWindowsTest, ApplyClosesOtherKindsOpensTheChosenOneAndKeepsUnchangedRows) {
    Apply({{3, ConsoleTTY}, {4, ConsoleCRT}, {5, ConsolePrinter}});
    QWidget* tty3 = terminals.TerminalWindow(3);
    CrtWindow* crt4 = terminals.CRTWindow(4);
    QWidget* printer5 = windows.RegisteredWindow(ConsolePrinter, 5);
    ASSERT_TRUE(tty3 && crt4 && printer5);
    EXPECT_TRUE(tty3->isVisible() && crt4->isVisible() && printer5->isVisible());
    EXPECT_EQ(host.ReadSetting("TTY3", "LineLength", "none"), "none");
    EXPECT_EQ(host.ReadSetting("LPT5", "OnInput", "none"), "none");

    Apply({{3, ConsoleCRT}, {4, ConsoleCRT}, {5, ConsoleGeneric}});

    // TTY to CRT: the TTY window closed (it wrote its settings), a CRT window serves the
    // device, and closing the TTY did not undo the choice.
    EXPECT_FALSE(tty3->isVisible());
    EXPECT_EQ(host.ReadSetting("TTY3", "LineLength", "none"), "80");
    EXPECT_EQ(terminals.TerminalWindow(3), nullptr);
    ASSERT_NE(terminals.CRTWindow(3), nullptr);
    EXPECT_EQ(WindowsOf(3), 1);
    EXPECT_EQ(io.Devices.ConsoleTypes[3], ConsoleCRT);
    io.Devices.DeviceWriteRegister(3, DeviceData, 'Q');
    EXPECT_EQ(terminals.CRTWindow(3)->Console().Screen().Cell(0, 0).Char, 'Q');

    // An unchanged row keeps the same window, shown.
    EXPECT_EQ(terminals.CRTWindow(4), crt4);
    EXPECT_EQ(WindowsOf(4), 1);

    // Printer to none: the printer window closed with its settings, no window of any kind,
    // and the device reads as the generic device.
    EXPECT_FALSE(printer5->isVisible());
    EXPECT_NE(host.ReadSetting("LPT5", "OnInput", "none"), "none");
    EXPECT_EQ(WindowsOf(5), 0);
    EXPECT_EQ(io.Devices.ConsoleTypes[5], ConsoleGeneric);
    EXPECT_EQ(io.Devices.DeviceReadRegister(5, DeviceData), 0x1A);

    // The kind coming back opens its window again.
    Apply({{3, ConsoleTTY}, {4, ConsoleCRT}, {5, ConsolePrinter}});
    EXPECT_EQ(WindowsOf(3), 1);
    EXPECT_EQ(WindowsOf(5), 1);
    EXPECT_EQ(io.Devices.ConsoleTypes[3], ConsoleTTY);
    EXPECT_EQ(io.Devices.ConsoleTypes[5], ConsolePrinter);
}

TEST_F(DeviceAssignmentWindowsTest, ChangeWhileTheGuestsReadWaitsInAYieldLeavesTheGenericDevice) {
    Apply({{6, ConsoleTTY}});
    TtyWindow* tty = terminals.TerminalWindow(6);
    ASSERT_NE(tty, nullptr);
    int key = 'k';
    tty->Console().KeyPress(key);
    // The machine runs; the guest's IN from device 6's data port yields first, and in that
    // yield the user sets the row to none.
    m.Run.Running = true;
    m.Run.FastMode = true;
    int applies = 0;
    host.OnYield = [&] {
        if (applies++ == 0) Apply({{6, ConsoleGeneric}});
    };
    EXPECT_EQ(io.Router.InPort(0x38), 0x1A);
    host.OnYield = nullptr;
    EXPECT_EQ(applies, 1);
    EXPECT_FALSE(tty->isVisible());
    EXPECT_EQ(WindowsOf(6), 0);
    EXPECT_EQ(io.Devices.ConsoleTypes[6], ConsoleGeneric);
}

// Notes, for every console window shown, whether the dialog was shown at that moment.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(QWidget& dialog) : dialog_(dialog) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMainWindow*>(watched) != nullptr)
            DialogShown.push_back(dialog_.isVisible());
        return false;
    }
    std::vector<bool> DialogShown;

private:
    QWidget& dialog_;
};

TEST_F(DeviceAssignmentWindowsTest, TheDialogStaysOnTopAndStepsAsideWhileApplyAndOkOpenWindows) {
    DevicesDialog dialog(m, io, 8);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint) << "the top-most window";
    ShowWatch watch(dialog);
    QPointer<DevicesDialog> guard(&dialog);
    bool modalAfterApply = false;
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        dialog.findChild<QCheckBox*>(QStringLiteral("chkTTY3"))->click();
        dialog.PressApply();
        EXPECT_EQ(watch.DialogShown, std::vector<bool>{false}) << "hidden while the TTY window opened";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("chkTTY3"))->isChecked());
        // Later, from the dialog's own run: Apply did not end it.
        QTimer::singleShot(0, [&, guard] {
            if (guard == nullptr) return;
            modalAfterApply = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
            dialog.findChild<QCheckBox*>(QStringLiteral("chkCRT4"))->click();
            dialog.PressOk();
        });
    });
    EXPECT_EQ(dialog.Run(), QDialog::Accepted);
    EXPECT_TRUE(modalAfterApply);
    EXPECT_EQ(io.Devices.ConsoleTypes[3], ConsoleTTY);
    EXPECT_EQ(io.Devices.ConsoleTypes[4], ConsoleCRT);
    EXPECT_EQ(watch.DialogShown, (std::vector<bool>{false, false})) << "hidden while the CRT window opened";
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace navo

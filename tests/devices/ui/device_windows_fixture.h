#pragma once
// The device windows as the program sets them up: a machine on a fake host with its I/O
// bus, the program's set of device windows (DeviceWindows) over fake host printers, a
// scripted file chooser and a fake I/O properties dialog. Helpers act as the guest on the
// device's registers and find a window and its items by their names.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "device_fixture.h"
#include "devices/host_printers.h"
#include "devices/ui/device_windows.h"
#include "iobus/io_system.h"
#include "iobus/bus_reset.h"
#include "iobus/device_props_dialog.h"
#include "testkit/file_bytes.h"
#include "testkit/machine_fixture.h"
#include "testkit/scripted_window_services.h"

namespace navo::testing {

struct FakePrinters : HostPrinters {
    struct Job {
        std::string Printer, Title, Bytes;
    };
    std::vector<std::string> Printers() override { return Names; }
    std::string CurrentPrinter() override { return Current; }
    void SetCurrentPrinter(const std::string& name) override { Current = name; }
    bool PrintFile(const std::string& printer, const std::string& title, const std::string& path,
                   std::string&) override {
        Jobs.push_back({printer, title, FileText(path)});
        return true;
    }
    std::vector<std::string> Names{"Laser", "Inkjet"};
    std::string Current = "Laser";
    std::vector<Job> Jobs;
};

// The I/O properties dialog: records what it was shown, may edit it, answers OK.
struct FakePropsDialog : DevicePropsDialog {
    bool ShowIOProps(DevicePropsValues& values) override {
        Shown.push_back(values);
        if (Edit) Edit(values);
        return true;
    }
    std::vector<DevicePropsValues> Shown;
    std::function<void(DevicePropsValues&)> Edit;
};

class DeviceWindowsTest : public MachineTest {
protected:
    static constexpr int kDevice = 3;

    DeviceWindowsTest() : io(m), windows(m, io.Devices, services, nullptr, ports, printers) {
        m.AttachPorts(&io.Router);
        io.Devices.ConsoleWindows = &windows;
        io.Devices.PropsDialog = &props;
        io.Devices.DeviceTable[kDevice].RxStub = DefaultRxStub(kDevice);
        io.Devices.DeviceTable[kDevice].TxStub = DefaultTxStub(kDevice);
        // The network port's waits yield to the window system.
        host.OnYield = [] { QCoreApplication::processEvents(); };
    }
    ~DeviceWindowsTest() override { m.AttachPorts(nullptr); }

    // Gives the device the console type and runs the set-up machine reset runs for it.
    void SetUpDevice(int32_t type) {
        io.Devices.ConsoleTypes[kDevice] = type;
        switch (type) {
            case ConsolePrinter: InitConsolePrinter(m, io, kDevice); break;
            case ConsoleSpooler: InitConsoleSpooler(m, io, kDevice); break;
            case ConsoleNetPort: InitConsoleNetPort(m, io, kDevice); break;
            default: FAIL() << "no window kind " << type;
        }
    }

    // The top-level window of that class and object name (one per test). A missing window
    // or child ends the test through an exception, which the test reports as failed.
    template <class W>
    static W& FindWindow(const char* objectName) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(objectName))
                if (auto* found = qobject_cast<W*>(w)) return *found;
        throw std::runtime_error(std::string("no window ") + objectName);
    }
    template <class W>
    static W* Child(QWidget& parent, const char* name) {
        W* w = parent.findChild<W*>(QString::fromLatin1(name));
        if (w == nullptr) throw std::runtime_error(std::string("no child ") + name);
        return w;
    }
    static QAction* Item(QWidget& parent, const char* name) { return Child<QAction>(parent, name); }
    // A menu of the menu bar or below, by its caption.
    static QMenu* Menu(QWidget& parent, const char* caption) {
        for (QMenu* menu : parent.findChildren<QMenu*>())
            if (menu->title() == QLatin1String(caption)) return menu;
        throw std::runtime_error(std::string("no menu ") + caption);
    }
    // The items of one menu group that are checked, by object name.
    static std::vector<std::string> Checked(QWidget& parent, std::initializer_list<const char*> names) {
        std::vector<std::string> on;
        for (const char* n : names)
            if (Item(parent, n)->isChecked()) on.emplace_back(n);
        return on;
    }

    // The guest's side of the device.
    void Out(std::string_view bytes) {
        for (char c : bytes) io.Devices.DeviceWriteRegister(kDevice, DeviceData, static_cast<uint8_t>(c));
    }
    uint8_t In() { return io.Devices.DeviceReadRegister(kDevice, DeviceData); }
    bool RxPending() const { return m.Ints.InterruptStubs[DefaultRxStub(kDevice)].Pending(); }
    bool TxPending() const { return m.Ints.InterruptStubs[DefaultTxStub(kDevice)].Pending(); }
    std::string Setting(const char* section, const char* key) { return host.ReadSetting(section, key, "<none>"); }

    IoSystem io;
    ScriptedWindowServices services;
    FakePrinters printers;
    FakePropsDialog props;
    NetPortPorts ports;
    DeviceWindows windows;
};

}  // namespace navo::testing

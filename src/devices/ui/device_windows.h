// The program's printer, serial-port, spooler and network-port windows (console types 3
// to 6), one of each kind per device number (PrinterWindows, ComPortWindows,
// SpoolerWindows, NetPortWindows), made on first request; the terminal kinds go to the
// terminals' own factory. Machine reset and the device assignment window reach them
// through the device layer's ConsoleWindowFactory. A released window leaves its registry
// entry, but its objects stay until the program ends (an operation of theirs may be
// waiting in a yield) and are loaded again when the kind comes back to the device number.
#pragma once

#include <array>
#include <memory>

#include "devices/host_printers.h"
#include "devices/net_port.h"
#include "devices/printer_console.h"
#include "devices/serial_console.h"
#include "devices/spooler_console.h"
#include "devices/ui/com_port_window.h"
#include "devices/ui/net_port_window.h"
#include "devices/ui/printer_window.h"
#include "devices/ui/spooler_window.h"
#include "iobus/console_device.h"
#include "iobus/device_record.h"

namespace navo {

struct Machine;
class DeviceLayer;

class DeviceWindows : public ConsoleWindowFactory {
public:
    DeviceWindows(Machine& m, DeviceLayer& devices, ConsoleWindowServices& services, ConsoleWindowFactory* terminals,
                  NetPortPorts& ports, HostPrinters& printers);
    ~DeviceWindows() override;

    ConsoleDevice* ConsoleWindow(int type, int device) override;
    void ReleaseConsoleWindow(int type, int device) override;

    // The window of a kind (3 to 6) registered for the device number, or null.
    navo::ConsoleWindow* RegisteredWindow(int type, int device) const;

private:
    template <class Console, class Window>
    struct Slot {
        std::unique_ptr<Console> Model;
        std::unique_ptr<Window> View;
        bool Registered = false;
    };

    Machine& m_;
    DeviceLayer& devices_;
    ConsoleWindowServices& services_;
    ConsoleWindowFactory* terminals_;
    NetPortPorts& ports_;
    HostPrinters& printers_;
    std::array<Slot<PrinterConsole, PrinterWindow>, kDeviceCount> PrinterWindows_;
    std::array<Slot<SerialConsole, ComPortWindow>, kDeviceCount> ComPortWindows_;
    std::array<Slot<SpoolerConsole, SpoolerWindow>, kDeviceCount> SpoolerWindows_;
    std::array<Slot<NetPortConsole, NetPortWindow>, kDeviceCount> NetPortWindows_;
};

}  // namespace navo

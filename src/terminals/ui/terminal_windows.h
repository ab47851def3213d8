// The terminal windows of the Qt program: one CRT window (console type 2) and one TTY
// window (type 1) per device number (CRTWindows, TerminalWindows), made on first request.
// Machine reset and the device assignment window reach them through the device layer's
// ConsoleWindowFactory. A released window leaves its registry entry but its object stays
// until the program ends: a console operation waiting in a yield may still be on the stack,
// and the same kind coming back to the device number loads that object again.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "iobus/console_device.h"
#include "iobus/device_record.h"
#include "terminals/crt_console.h"
#include "terminals/tty_console.h"
#include "terminals/ui/crt_window.h"
#include "terminals/ui/tty_window.h"

namespace navo {

struct Machine;
class DeviceLayer;

class TerminalWindows : public ConsoleWindowFactory {
public:
    // `defaultFolder` holds the CRT default definition files.
    TerminalWindows(Machine& m, DeviceLayer& devices, ConsoleWindowServices& services, std::string defaultFolder,
                    CrtDialogs dialogs = {});
    ~TerminalWindows() override;

    // ConsoleWindowFactory: types 1 and 2; null for the other kinds.
    ConsoleDevice* ConsoleWindow(int type, int device) override;
    void ReleaseConsoleWindow(int type, int device) override;

    // The window of the console last activated, to the front when it is a TTY or CRT.
    void ShowSystemConsole(int device);

    // The window registered for the device number, or null.
    CrtWindow* CRTWindow(int device) const;
    TtyWindow* TerminalWindow(int device) const;
    CrtConsoleStores& Stores() { return stores_; }

private:
    // Registered: the registry entry; the objects outlive it (see above).
    struct CrtSlot {
        std::unique_ptr<CrtConsole> Console;
        std::unique_ptr<CrtWindow> Window;
        bool Registered = false;
    };
    struct TtySlot {
        std::unique_ptr<TtyConsole> Console;
        std::unique_ptr<TtyWindow> Window;
        bool Registered = false;
    };

    Machine& m_;
    DeviceLayer& devices_;
    ConsoleWindowServices& services_;
    std::string defaultFolder_;
    CrtDialogs dialogs_;
    CrtConsoleStores stores_;
    std::array<CrtSlot, kDeviceCount> CRTWindows_;
    std::array<TtySlot, kDeviceCount> TerminalWindows_;
};

}  // namespace navo

/*
 * Keeps a slot for each device number and each of four console types, holding a model, its window
 * and a Registered flag. ConsoleWindow builds the pair on first request and registers it,
 * ReleaseConsoleWindow gives it up, and RegisteredWindow finds the window while it is registered.
 * Requests to open or release other types go to the terminals factory when there is one. The slots
 * own both objects, so callers get plain pointers they must not delete.
 */
#include "devices/ui/device_windows.h"

#include "core/machine.h"
#include "iobus/device_layer.h"

namespace navo {

DeviceWindows::DeviceWindows(Machine& m, DeviceLayer& devices, ConsoleWindowServices& services,
                             ConsoleWindowFactory* terminals, NetPortPorts& ports, HostPrinters& printers)
    : m_(m), devices_(devices), services_(services), terminals_(terminals), ports_(ports), printers_(printers) {}

DeviceWindows::~DeviceWindows() {
    // Each window unloads (saving its settings) before its model goes.
    auto drop = [this](auto& all) {
        for (auto& s : all) {
            // Closing runs the unload while the model still exists. The window is then destroyed
            // before the model is detached, as it refers to the model.
            if (s.View) s.View->close();
            s.View.reset();
            if (s.Model) devices_.DetachConsole(s.Model.get());
        }
    };
    drop(PrinterWindows_);
    drop(ComPortWindows_);
    drop(SpoolerWindows_);
    drop(NetPortWindows_);
    // The connections the network windows ended as they unloaded hand the guest's last bytes
    // on before the program ends, within their bound.
    ports_.Closes.Finish(NetCloses::kLingerMs);
}

ConsoleDevice* DeviceWindows::ConsoleWindow(int type, int device) {
    // The device number indexes the slot arrays, so it is checked first, for the terminal types
    // too.
    if (device < 0 || device >= kDeviceCount) return nullptr;
    switch (type) {
        case ConsolePrinter: {
            auto& s = PrinterWindows_[device];
            // The model is built first because the window takes a reference to it. A second
            // request for the same type and device skips this and returns the same model.
            if (!s.Model) {
                s.Model = std::make_unique<PrinterConsole>(m_, devices_, device);
                s.View = std::make_unique<PrinterWindow>(*s.Model, m_.Host, services_);
            }
            // Set on each request, so a slot that was released counts as registered again.
            s.Registered = true;
            return s.Model.get();
        }
        case ConsoleComPort: {
            auto& s = ComPortWindows_[device];
            if (!s.Model) {
                s.Model = std::make_unique<SerialConsole>(m_, devices_, device);
                s.View = std::make_unique<ComPortWindow>(*s.Model, m_.Host);
            }
            s.Registered = true;
            return s.Model.get();
        }
        case ConsoleSpooler: {
            auto& s = SpoolerWindows_[device];
            if (!s.Model) {
                s.Model = std::make_unique<SpoolerConsole>(m_, devices_, device, printers_);
                s.View = std::make_unique<SpoolerWindow>(*s.Model, m_.Host, services_);
            }
            s.Registered = true;
            return s.Model.get();
        }
        case ConsoleNetPort: {
            auto& s = NetPortWindows_[device];
            if (!s.Model) {
                s.Model = std::make_unique<NetPortConsole>(m_, devices_, device, ports_);
                s.View = std::make_unique<NetPortWindow>(*s.Model, m_.Host);
            }
            s.Registered = true;
            return s.Model.get();
        }
        default: return terminals_ != nullptr ? terminals_->ConsoleWindow(type, device) : nullptr;
    }
}

void DeviceWindows::ReleaseConsoleWindow(int type, int device) {
    if (device < 0 || device >= kDeviceCount) return;
    // Plain pointers are passed, so the slot keeps ownership and a later ConsoleWindow call can
    // reuse the pair.
    auto release = [this](auto& s) { ReleaseRegisteredWindow(devices_, s.Model.get(), s.View.get(), s.Registered); };
    switch (type) {
        case ConsolePrinter: release(PrinterWindows_[device]); break;
        case ConsoleComPort: release(ComPortWindows_[device]); break;
        case ConsoleSpooler: release(SpoolerWindows_[device]); break;
        case ConsoleNetPort: release(NetPortWindows_[device]); break;
        default:
            if (terminals_ != nullptr) terminals_->ReleaseConsoleWindow(type, device);
            break;
    }
}

// The return type needs navo:: because inside this class ConsoleWindow names the method.
navo::ConsoleWindow* DeviceWindows::RegisteredWindow(int type, int device) const {
    if (device < 0 || device >= kDeviceCount) return nullptr;
    // A window that was built but is not registered is reported as absent.
    auto view = [](const auto& s) -> navo::ConsoleWindow* { return s.Registered ? s.View.get() : nullptr; };
    switch (type) {
        case ConsolePrinter: return view(PrinterWindows_[device]);
        case ConsoleComPort: return view(ComPortWindows_[device]);
        case ConsoleSpooler: return view(SpoolerWindows_[device]);
        case ConsoleNetPort: return view(NetPortWindows_[device]);
        // Terminal types are not passed on here, unlike in the two methods above.
        default: return nullptr;
    }
}

}  // namespace navo

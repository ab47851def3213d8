/*
 * Keeps a lazily made console and window pair per device number and console kind, and hands the
 * console to callers. ConsoleWindow builds the pair on the first request and marks it registered;
 * release works on that mark, and the lookups and ShowSystemConsole answer only for a registered
 * slot. The windows refer to their consoles, so teardown frees the windows before the consoles.
 */
#include "terminals/ui/terminal_windows.h"

#include "core/machine.h"
#include "iobus/device_layer.h"

namespace navo {

TerminalWindows::TerminalWindows(Machine& m, DeviceLayer& devices, ConsoleWindowServices& services,
                                 std::string defaultFolder, CrtDialogs dialogs)
    : m_(m), devices_(devices), services_(services), defaultFolder_(std::move(defaultFolder)),
      dialogs_(std::move(dialogs)) {}

TerminalWindows::~TerminalWindows() {
    // Windows first: each forgets its console as it goes.
    for (CrtSlot& s : CRTWindows_) s.Window.reset();
    for (TtySlot& s : TerminalWindows_) s.Window.reset();
    // The consoles are still alive here, because the slot arrays free them only after this body,
    // so the device layer is given pointers that are still valid.
    for (CrtSlot& s : CRTWindows_)
        if (s.Console) devices_.DetachConsole(s.Console.get());
    for (TtySlot& s : TerminalWindows_)
        if (s.Console) devices_.DetachConsole(s.Console.get());
}

ConsoleDevice* TerminalWindows::ConsoleWindow(int type, int device) {
    if (device < 0 || device >= kDeviceCount) return nullptr;
    if (type == ConsoleCRT) {
        CrtSlot& s = CRTWindows_[device];
        // The test is on the object, not on Registered: a slot that was released gets its old
        // console and window back with their state, and only the mark is set again.
        if (!s.Console) {
            s.Console = std::make_unique<CrtConsole>(m_, devices_, stores_, device, defaultFolder_);
            s.Window = std::make_unique<CrtWindow>(*s.Console, m_.Host, services_, dialogs_);
        }
        s.Registered = true;
        return s.Console.get();
    }
    if (type == ConsoleTTY) {
        TtySlot& s = TerminalWindows_[device];
        if (!s.Console) {
            s.Console = std::make_unique<TtyConsole>(m_, devices_, device);
            s.Window = std::make_unique<TtyWindow>(*s.Console, m_.Host);
        }
        s.Registered = true;
        return s.Console.get();
    }
    return nullptr;
}

void TerminalWindows::ReleaseConsoleWindow(int type, int device) {
    if (device < 0 || device >= kDeviceCount) return;
    if (type == ConsoleCRT) {
        CrtSlot& s = CRTWindows_[device];
        ReleaseRegisteredWindow(devices_, s.Console.get(), s.Window.get(), s.Registered);
    } else if (type == ConsoleTTY) {
        TtySlot& s = TerminalWindows_[device];
        ReleaseRegisteredWindow(devices_, s.Console.get(), s.Window.get(), s.Registered);
    }
}

void TerminalWindows::ShowSystemConsole(int device) {
    if (device < 0 || device >= kDeviceCount) return;
    const int32_t type = devices_.ConsoleTypes[device];
    // Registered is set only after the console was made, so testing it also guards the pointer.
    if (type == ConsoleTTY && TerminalWindows_[device].Registered) TerminalWindows_[device].Console->Show();
    if (type == ConsoleCRT && CRTWindows_[device].Registered) CRTWindows_[device].Console->Show();
}

CrtWindow* TerminalWindows::CRTWindow(int device) const {
    if (device < 0 || device >= kDeviceCount || !CRTWindows_[device].Registered) return nullptr;
    return CRTWindows_[device].Window.get();
}

TtyWindow* TerminalWindows::TerminalWindow(int device) const {
    if (device < 0 || device >= kDeviceCount || !TerminalWindows_[device].Registered) return nullptr;
    return TerminalWindows_[device].Window.get();
}

}  // namespace navo

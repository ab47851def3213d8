#pragma once
// The machine core's window onto the host: settings store, yield, message and input
// boxes, the window timers, and the failures of devices' host files and ports. The Qt
// front end implements it; tests use a fake that records what was asked and answers from a
// script. What the core shows on the front panel goes to the panel itself (FrontPanel,
// core/front_panel.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/device_failure.h"

namespace navo {

// Buttons and icon of a message box, as the callers name them.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class Platform {
public:
    virtual ~Platform() = default;

    // Settings store. The application name (title + profile) is fixed by the implementation.
    virtual std::string ReadSetting(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) = 0;
    virtual void WriteSetting(std::string_view section, std::string_view key,
                              std::string_view value) = 0;

    // Dispatches every pending window, timer and control event, then returns. Re-entrant.
    virtual void Yield() = 0;
    // As Yield, but when no event is pending it first waits a short while for one: for the
    // loops that wait for the user or a device, so that they do not keep a core busy.
    virtual void YieldWaiting() { Yield(); }
    // The yield of a port access in fast mode, before every IN and after every OUT. A host
    // whose Yield is dear may let only some through (YieldGate, core/yield_gate.h), so an
    // event then waits a moment longer; the run loop's own yields, which the throttle
    // counts on, and the waits go on yielding every time.
    virtual void YieldInPortAccess() { Yield(); }

    // Modal boxes; text may hold CR LF line breaks. InputBox gives "" on cancel.
    virtual MsgResult MessageBox(std::string_view text, std::string_view title,
                                 MsgButtons buttons = MsgButtons::Ok,
                                 MsgIcon icon = MsgIcon::None) = 0;
    virtual std::string InputBox(std::string_view prompt, std::string_view title,
                                 std::string_view defaultAnswer) = 0;

    // True when one of the program's windows has this caption (case ignored).
    virtual bool IsFormOpen(std::string_view caption) const = 0;

    // Window timer 0 to 14 of the machine's timers: (re)programmed with an interval in
    // milliseconds (at least 1) and started or stopped. While it runs, the host calls
    // TsTimerExpired(machine, index) on every tick, inside a yield.
    virtual void SetWindowTimer(int index, int32_t intervalMs, bool running) = 0;

    // A device tells, once per failure and after its own message, that its host file, port
    // or job failed (core/device_failure.h). A host with a user does nothing more: the user
    // acts on the device's message and state.
    virtual void DeviceFailed(const DeviceFailure&) {}
};

}  // namespace navo

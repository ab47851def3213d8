#pragma once
// Services of other subsystems that the run loop calls. Each has a default that does
// nothing, so the core runs on its own; the subsystems replace them when they exist.

#include <cstdint>
#include <string_view>

namespace navo {

// The debugger's trace window and hex display.
class DebuggerHooks {
public:
    virtual ~DebuggerHooks() = default;
    // The trace window's follower: shows the newest trace entry (always when the count is
    // 0). The count is passed by reference and only read.
    virtual void AddLine(int32_t& stepCounter) {}
};

// The front panel of the main window as the machine reaches it: the status line, the
// panel after the run loop stopped the machine or initialisation reset the run state,
// the 8085's serial output lamp and the I/O-wait lamps. The main window implements it.
class FrontPanel {
public:
    virtual ~FrontPanel() = default;
    virtual void SetStatusText(std::string_view text) {}
    // After the run loop stopped the machine: the run button shows `runButtonWord`, the
    // start controls are usable again, the caption follows the status line, and the
    // display window is refreshed when it is shown.
    virtual void StopRefresh(std::string_view runButtonWord) {}
    // After machine initialisation changed the run state: switches, step count, run
    // button, lamps and status shown again.
    virtual void RefreshFrontPanel() {}
    virtual void SetSodLamp(bool on) {}
    // Red while a hand-operated panel waits for input, dark red otherwise (the panel
    // window's own lamp too when `panelShown`).
    virtual void SetIOWaitLamps(bool active, bool panelShown) {}
};

// The WD179x controller's clock, fed with the T-states of every instruction while
// WDTicking is set.
class DiskClock {
public:
    virtual ~DiskClock() = default;
    virtual void WDTick(int32_t tStates) {}
};

}  // namespace navo

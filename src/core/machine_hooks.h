#pragma once
// Services of other subsystems that the run loop calls. Each has a default that does
// nothing, so the core runs on its own; the subsystems replace them when they exist.

#include <cstdint>

namespace navo {

// The debugger's trace window and hex display.
class DebuggerHooks {
public:
    virtual ~DebuggerHooks() = default;
    // The trace window's follower: shows the newest trace entry (always when the count is
    // 0). The count is passed by reference and only read.
    virtual void AddLine(int32_t& stepCounter) {}
};

// The WD179x controller's clock, fed with the T-states of every instruction while
// WDTicking is set.
class DiskClock {
public:
    virtual ~DiskClock() = default;
    virtual void WDTick(int32_t tStates) {}
};

}  // namespace navo

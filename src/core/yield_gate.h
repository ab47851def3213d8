#pragma once
// Lets a frequent yield through at most once per interval. A host whose event pass is
// dear puts the yields of port accesses behind one: a guest polling a status port would
// otherwise pay a whole pass of the event loop every few instructions, although the
// events it waits for come no faster. The clock is read only every kCallsPerLook calls.

#include <chrono>
#include <cstdint>

namespace navo {

template <class Clock>
class BasicYieldGate {
public:
    static constexpr uint32_t kCallsPerLook = 16;

    explicit BasicYieldGate(typename Clock::duration interval) : interval_(interval) {}

    // True when this call should yield: the first call, and afterwards a call that finds
    // the interval passed since the last one let through.
    bool Open() {
        if (--calls_ != 0) return false;
        calls_ = kCallsPerLook;
        const typename Clock::time_point now = Clock::now();
        if (opened_ && now - last_ < interval_) return false;
        opened_ = true;
        last_ = now;
        return true;
    }

private:
    typename Clock::duration interval_;
    typename Clock::time_point last_{};
    uint32_t calls_ = 1;
    bool opened_ = false;
};

using YieldGate = BasicYieldGate<std::chrono::steady_clock>;

// How long an event may wait behind the gate of the port accesses' yields.
inline constexpr std::chrono::milliseconds kPortYieldInterval{1};

}  // namespace navo

#pragma once
// Fifteen timers that raise interrupt stubs after a programmed interval, counting either
// emulated microseconds from the executed T-states or real milliseconds on a window timer.

#include <array>
#include <cstdint>

namespace navo {

struct TsTimer {
    bool UseWindowTimer = true;
    bool Counting = false;
    int32_t Counter = 0;
    bool IntervalInMicroseconds = false;
    int32_t Interval = 1000;
    uint32_t FireCount = 0;  // modulo 65536
    bool Enabled = false;
    bool Fired = false;
    bool OneShot = false;
    int16_t InterruptStub = -1;
};

inline constexpr int kTsTimerCount = 15;

struct TsTimerBank {
    std::array<TsTimer, kTsTimerCount> TsTimers{};
    int32_t TsTimerAccumulator = 0;
};

struct Machine;
// Feeds the T-states of the last instruction to the timers that count T-states.
void AdvanceTsTimers(Machine& m, int32_t tStates);
// Expiry of a timer (from AdvanceTsTimers and from a window timer's tick).
void TsTimerExpired(Machine& m, int index);

}  // namespace navo

#pragma once
// Fifteen timers that raise interrupt stubs after a programmed interval, counting either
// emulated microseconds from the executed T-states or real milliseconds on a window timer
// of the host (Platform::SetWindowTimer; the host calls TsTimerExpired on each tick).
// The boards program them with SetTsTimer and acknowledge them with ClearTsTimerFired.

#include <array>
#include <cstdint>
#include <optional>

namespace navo {

struct TsTimer {
    // True: driven by the host's window timer in milliseconds; false: counts T-states.
    bool UseWindowTimer = true;
    // T-state mode only: the counter runs, and the microseconds left until expiry.
    bool Counting = false;
    int32_t Counter = 0;
    // Interval is in microseconds instead of milliseconds.
    bool IntervalInMicroseconds = false;
    int32_t Interval = 1000;  // set by the caller before SetTsTimer
    uint32_t FireCount = 0;   // expiries since the last SetTsTimer, modulo 65536
    bool Enabled = false;
    bool Fired = false;
    bool OneShot = false;
    // The stub raised on expiry (interrupt assignments); -1 means none.
    int16_t InterruptStub = -1;
};

inline constexpr int kTsTimerCount = 15;

// TsTimerBank::Due while no enabled timer counts T-states: no expiry lies ahead.
inline constexpr uint64_t kNoTsTimerDue = UINT64_MAX;

// Defaults of the numbers that settings give the timers: timer i raises stub i + 1, and
// the 16/64FDC board's timers 1 to 5 are timers 0 to 4.
constexpr int16_t DefaultTsTimerStub(int index) { return static_cast<int16_t>(index + 1); }
inline constexpr std::array<int16_t, 5> kDefaultFDC16Timers = {0, 1, 2, 3, 4};

// Operations given a timer index outside 0 to 14 do nothing.
constexpr bool IsValidTsTimer(int index) { return index >= 0 && index < kTsTimerCount; }

struct TsTimerBank {
    TsTimerBank() {
        for (int i = 0; i < kTsTimerCount; ++i) TsTimers[i].InterruptStub = DefaultTsTimerStub(i);
    }

    std::array<TsTimer, kTsTimerCount> TsTimers{};
    // Counts the changes of which timers run: a timer programmed, initialised, or a one-shot
    // that expired and stopped. A watcher compares it to see they may have changed.
    uint64_t Changes = 0;
    // T-states not yet turned into microsecond ticks.
    int32_t TsTimerAccumulator = 0;
    // The timers are brought up to date lazily: they hold their state as of the machine's
    // clock (RunState::TStatesTotal) SettledAt, and nothing a guest can see changes before
    // the clock reaches Due, where the next expiry of an enabled, counting T-state timer
    // falls, or kNoTsTimerDue while none counts. The run loop compares the clock with Due
    // after each instruction and settles the timers there; the quiet path picks its timed
    // or untimed copy by it. Every operation here settles them first and sets Due again
    // after, so it is the one answer to whether a timer counts.
    uint64_t SettledAt = 0;
    uint64_t Due = kNoTsTimerDue;

    // Set by the 16/64FDC board: its control byte (bit 2 moves the interrupt of its
    // timer 5 onto the 512 ms tick) and the timer index behind each of its timers 1 to 5.
    uint8_t FDC16Control = 0;
    std::array<int16_t, 5> FDC16Timers = kDefaultFDC16Timers;
};

struct Machine;

// True while an enabled timer counts T-states, so the clock reaches an expiry some time.
inline bool TsTimerExpiryAhead(const TsTimerBank& bank) { return bank.Due != kNoTsTimerDue; }

// All 15 timers to their reset state, their window timers stopped. Keeps the stubs.
void InitTsTimers(Machine& m);

// Programs a timer (the caller has set Interval) and starts or stops it. With ackMode the
// timer's stub gets that acknowledge mode.
void SetTsTimer(Machine& m, int index, bool enable, bool oneShot, bool stubEnable,
                std::optional<int16_t> ackMode = std::nullopt, bool useWindowTimer = true,
                bool inMicroseconds = false);

// Acknowledges a timer: drops its request (unless the stub waits for RETI) and clears Fired.
void ClearTsTimerFired(Machine& m, int index);

// Brings the timers up to the machine's clock: counts the T-states run since they were
// last settled (while some timer is in T-state mode), and finds the next expiry. Anything
// that reads a timer's Counter or the accumulator settles them first. The work does not
// grow with the T-states: each timer counts its microseconds down at once.
void SettleTsTimers(Machine& m);

// Sets the clock in T-states per microsecond (and its multiples); the timers count the
// T-states before the change at the old rate.
void SetClockRate(Machine& m, int32_t tStatesPer1us);

// Expiry of a timer: a window timer's tick calls it; a T-state timer expires as the timers
// settle, and a call expires it at once.
void TsTimerExpired(Machine& m, int index);

// The interval in the timer's own unit: microseconds in T-state mode, milliseconds for a
// window timer.
int32_t TsTimerTicks(const TsTimer& t);

// True when some timer is in T-state mode, counting or not.
bool AnyTsTimerInTStateMode(const Machine& m);

// The 16/64FDC board's 512 ms tick.
void Fdc512msTick(Machine& m);

}  // namespace navo

#include "core/timers.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/machine.h"

namespace navo {

namespace {

int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The interval a window timer runs at: milliseconds, never less than 1.
int32_t WindowIntervalMs(const TsTimer& t) {
    const int32_t ms = t.IntervalInMicroseconds ? t.Interval / 1000 : t.Interval;
    return std::max(ms, 1);
}

// Timer 5 of the 16/64FDC board while its control byte moves that timer's interrupt onto
// the 512 ms tick.
bool IsOnBoardTick(const TsTimerBank& bank, int index) {
    return (bank.FDC16Control & 0x04) != 0 && index == bank.FDC16Timers[4];
}

// The request of an enabled timer's expiry.
void RaiseTimerRequest(Machine& m, int index) {
    const TsTimer& t = m.Timers.TsTimers[index];
    if (IsValidStub(t.InterruptStub) && m.Ints.InterruptStubs[t.InterruptStub].Enabled() &&
        !IsOnBoardTick(m.Timers, index)) {
        SetInterruptRequest(m.Ints, t.InterruptStub, true);
    }
}

// What `ticks` microsecond ticks (at least 1) do to a counting T-state timer: each takes
// 1 from Counter, and at 0 or less the timer expires (Counter 0; then nothing more when
// disabled, a stop when one-shot, else a reload). Sets Counter and Counting as the ticks
// leave them; gives the expiries that act and the ticks (from 1) of the first and last.
struct Countdown {
    int64_t Expiries = 0;
    int32_t First = 0;
    int32_t Last = 0;
};

Countdown CountDown(TsTimerBank& bank, TsTimer& t, int32_t ticks) {
    const int32_t first = std::max(t.Counter, 1);
    if (ticks < first) {
        t.Counter -= ticks;
        return {};
    }
    t.Counter = 0;
    if (!t.Enabled) return {};
    if (t.OneShot) {
        t.Counting = false;
        ++bank.Changes;
        return {1, first, first};
    }
    const int32_t reload = TsTimerTicks(t);
    const int32_t period = std::max(reload, 1);
    const int32_t after = ticks - first;
    t.Counter = reload - after % period;
    return {1 + after / period, first, first + after / period * period};
}

// Counts `tStates` T-states (at least 0) on the T-state timers.
void CountTStates(Machine& m, int32_t tStates) {
    TsTimerBank& bank = m.Timers;
    // A clock below 1 T-state per microsecond counts as 1. A remainder equal to one
    // microsecond's T-states waits for the next instruction.
    const int32_t perTick = std::max(m.TStatesPer1us, 1);
    bank.TsTimerAccumulator += tStates;
    if (bank.TsTimerAccumulator <= perTick) return;
    const int32_t ticks = (bank.TsTimerAccumulator - 1) / perTick;
    bank.TsTimerAccumulator -= ticks * perTick;

    // Each timer counts its ticks down at once; then the requests follow in time order,
    // of each timer's first and last expiry only. A request repeated between the two sets
    // nothing that the last one does not set again, and the first is where a timer's
    // request can first act on the other stubs (chained stubs that force themselves on).
    struct Expiry {
        int32_t Tick;
        int Index;
    };
    std::array<Expiry, 2 * kTsTimerCount> expiries;
    int count = 0;
    for (int i = 0; i < kTsTimerCount; ++i) {
        TsTimer& t = bank.TsTimers[i];
        if (t.UseWindowTimer || !t.Counting) continue;
        const Countdown c = CountDown(bank, t, ticks);
        if (c.Expiries == 0) continue;
        expiries[count++] = {c.First, i};
        if (c.Last != c.First) expiries[count++] = {c.Last, i};
        t.FireCount = static_cast<uint32_t>((t.FireCount + c.Expiries) & 0xFFFF);
        t.Fired = true;
    }
    std::sort(expiries.begin(), expiries.begin() + count, [](const Expiry& a, const Expiry& b) {
        return a.Tick != b.Tick ? a.Tick < b.Tick : a.Index < b.Index;
    });
    for (int k = 0; k < count; ++k) RaiseTimerRequest(m, expiries[k].Index);
}

// The most T-states counted in one go, so that they fit the counting's 32-bit arithmetic.
constexpr uint64_t kLongestCount = uint64_t{1} << 30;

// Sets Due: the clock at which the next expiry of an enabled, counting T-state timer falls,
// or kNoTsTimerDue while none counts (a disabled timer that reaches 0 does nothing). A timer
// with Counter c expires on tick max(c, 1), and tick k comes with the instruction that
// takes the accumulator beyond k microseconds' T-states.
void ScheduleExpiry(Machine& m) {
    TsTimerBank& bank = m.Timers;
    int64_t ticks = -1;
    for (const TsTimer& t : bank.TsTimers) {
        if (t.UseWindowTimer || !t.Counting || !t.Enabled) continue;
        const int64_t first = std::max(t.Counter, 1);
        if (ticks < 0 || first < ticks) ticks = first;
    }
    if (ticks < 0) {
        bank.Due = kNoTsTimerDue;
        return;
    }
    const int64_t perTick = std::max(m.TStatesPer1us, 1);
    const int64_t until = ticks * perTick - bank.TsTimerAccumulator + 1;
    bank.Due = bank.SettledAt + static_cast<uint64_t>(std::max<int64_t>(until, 0));
}

// Counts the T-states the clock ran since the timers were last settled, while some timer
// is in T-state mode (which only operations that settle first change). A clock set back by
// hand owes nothing.
void CountOwed(Machine& m) {
    TsTimerBank& bank = m.Timers;
    const uint64_t now = m.Run.TStatesTotal();
    uint64_t owed = now > bank.SettledAt ? now - bank.SettledAt : 0;
    bank.SettledAt = now;
    if (owed == 0 || !AnyTsTimerInTStateMode(m)) return;
    while (owed > 0) {
        const uint64_t part = std::min(owed, kLongestCount);
        CountTStates(m, static_cast<int32_t>(part));
        owed -= part;
    }
}

}  // namespace

void SettleTsTimers(Machine& m) {
    CountOwed(m);
    ScheduleExpiry(m);
}

void SetClockRate(Machine& m, int32_t tStatesPer1us) {
    CountOwed(m);
    m.TStatesPer1us = tStatesPer1us;
    m.TStatesPer10us = 10 * tStatesPer1us;
    m.TStatesPer100us = 100 * tStatesPer1us;
    m.TStatesPer1ms = 1000 * tStatesPer1us;
    ScheduleExpiry(m);
}

void InitTsTimers(Machine& m) {
    CountOwed(m);
    ++m.Timers.Changes;
    for (int i = 0; i < kTsTimerCount; ++i) {
        TsTimer& t = m.Timers.TsTimers[i];
        t.UseWindowTimer = true;
        t.IntervalInMicroseconds = false;
        t.Counting = false;
        t.Enabled = false;
        t.Fired = false;
        t.OneShot = false;
        t.Counter = 0;
        t.FireCount = 0;
        t.Interval = i == 0 ? 20 : 1000;
        m.Host.SetWindowTimer(i, WindowIntervalMs(t), false);
    }
    ScheduleExpiry(m);
}

int32_t TsTimerTicks(const TsTimer& t) {
    if (!t.UseWindowTimer) return t.IntervalInMicroseconds ? t.Interval : ClampToInt32(int64_t{t.Interval} * 1000);
    return t.IntervalInMicroseconds ? t.Interval / 1000 : t.Interval;
}

bool AnyTsTimerInTStateMode(const Machine& m) {
    return std::any_of(m.Timers.TsTimers.begin(), m.Timers.TsTimers.end(),
                       [](const TsTimer& t) { return !t.UseWindowTimer; });
}

void SetTsTimer(Machine& m, int index, bool enable, bool oneShot, bool stubEnable,
                std::optional<int16_t> ackMode, bool useWindowTimer, bool inMicroseconds) {
    if (!IsValidTsTimer(index)) return;
    CountOwed(m);
    TsTimer& t = m.Timers.TsTimers[index];
    ++m.Timers.Changes;
    t.UseWindowTimer = useWindowTimer;
    t.IntervalInMicroseconds = inMicroseconds;
    if (ackMode && IsValidStub(t.InterruptStub)) m.Ints.SetAckMode(t.InterruptStub, *ackMode);
    t.Enabled = enable;
    t.OneShot = oneShot;
    t.FireCount = 0;
    t.Fired = false;
    SetInterruptRequest(m.Ints, t.InterruptStub, false);
    SetInterruptEnable(m.Ints, t.InterruptStub, stubEnable);
    if (useWindowTimer) {
        m.Host.SetWindowTimer(index, WindowIntervalMs(t), enable);
    } else {
        t.Counter = TsTimerTicks(t);
        t.Counting = enable;
        // A window timer left running from an earlier programming would fire as well.
        m.Host.SetWindowTimer(index, WindowIntervalMs(t), false);
    }
    ScheduleExpiry(m);
}

void ClearTsTimerFired(Machine& m, int index) {
    if (!IsValidTsTimer(index)) return;
    TsTimer& t = m.Timers.TsTimers[index];
    if (IsValidStub(t.InterruptStub) && m.Ints.InterruptStubs[t.InterruptStub].AckMode() != AckDuringReti)
        SetInterruptRequest(m.Ints, t.InterruptStub, false);
    if (!IsOnBoardTick(m.Timers, index)) t.Fired = false;
}

void TsTimerExpired(Machine& m, int index) {
    if (!IsValidTsTimer(index)) return;
    TsTimer& t = m.Timers.TsTimers[index];
    if (!t.Enabled) return;
    CountOwed(m);
    RaiseTimerRequest(m, index);
    t.FireCount = (t.FireCount + 1) & 0xFFFF;
    t.Fired = true;
    if (t.OneShot) {
        ++m.Timers.Changes;
        if (t.UseWindowTimer) {
            m.Host.SetWindowTimer(index, WindowIntervalMs(t), false);
        } else {
            t.Counting = false;
        }
    } else if (!t.UseWindowTimer) {
        t.Counter = TsTimerTicks(t);
    }
    ScheduleExpiry(m);
}

void Fdc512msTick(Machine& m) {
    const TsTimerBank& bank = m.Timers;
    if ((bank.FDC16Control & 0x04) == 0) return;
    const int index = bank.FDC16Timers[4];
    if (IsValidTsTimer(index)) SetInterruptRequest(m.Ints, bank.TsTimers[index].InterruptStub, true);
}

}  // namespace navo

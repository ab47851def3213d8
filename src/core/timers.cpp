#include "core/timers.h"

#include <algorithm>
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

}  // namespace

void InitTsTimers(Machine& m) {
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
}

int32_t TsTimerTicks(const TsTimer& t) {
    if (!t.UseWindowTimer) return t.IntervalInMicroseconds ? t.Interval : ClampToInt32(int64_t{t.Interval} * 1000);
    return t.IntervalInMicroseconds ? t.Interval / 1000 : t.Interval;
}

int32_t TsTimerTicks(const Machine& m, int index) {
    return IsValidTsTimer(index) ? TsTimerTicks(m.Timers.TsTimers[index]) : 0;
}

bool AnyTsTimerCounting(const Machine& m) {
    return std::any_of(m.Timers.TsTimers.begin(), m.Timers.TsTimers.end(),
                       [](const TsTimer& t) { return !t.UseWindowTimer; });
}

void SetTsTimer(Machine& m, int index, bool enable, bool oneShot, bool stubEnable,
                std::optional<int16_t> ackMode, bool useWindowTimer, bool inMicroseconds) {
    if (!IsValidTsTimer(index)) return;
    TsTimer& t = m.Timers.TsTimers[index];
    t.UseWindowTimer = useWindowTimer;
    t.IntervalInMicroseconds = inMicroseconds;
    if (ackMode && IsValidStub(t.InterruptStub)) m.Ints.InterruptStubs[t.InterruptStub].AckMode = *ackMode;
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
    m.Run.TsTimersCounting = AnyTsTimerCounting(m);
}

void ClearTsTimerFired(Machine& m, int index) {
    if (!IsValidTsTimer(index)) return;
    TsTimer& t = m.Timers.TsTimers[index];
    if (IsValidStub(t.InterruptStub) && m.Ints.InterruptStubs[t.InterruptStub].AckMode != AckDuringReti)
        SetInterruptRequest(m.Ints, t.InterruptStub, false);
    if (!IsOnBoardTick(m.Timers, index)) t.Fired = false;
}

void AdvanceTsTimers(Machine& m, int32_t tStates) {
    TsTimerBank& bank = m.Timers;
    // A clock below 1 T-state per microsecond counts as 1, so the loop always ends.
    const int32_t perTick = std::max(m.TStatesPer1us, 1);
    bank.TsTimerAccumulator += tStates;
    while (bank.TsTimerAccumulator > perTick) {
        bank.TsTimerAccumulator -= perTick;
        for (int i = 0; i < kTsTimerCount; ++i) {
            TsTimer& t = bank.TsTimers[i];
            if (t.UseWindowTimer || !t.Counting) continue;
            if (--t.Counter <= 0) {
                t.Counter = 0;
                TsTimerExpired(m, i);
            }
        }
    }
}

void TsTimerExpired(Machine& m, int index) {
    if (!IsValidTsTimer(index)) return;
    TsTimer& t = m.Timers.TsTimers[index];
    if (!t.Enabled) return;
    if (IsValidStub(t.InterruptStub) && m.Ints.InterruptStubs[t.InterruptStub].Enabled &&
        !IsOnBoardTick(m.Timers, index)) {
        SetInterruptRequest(m.Ints, t.InterruptStub, true);
    }
    t.FireCount = (t.FireCount + 1) & 0xFFFF;
    t.Fired = true;
    if (t.OneShot) {
        if (t.UseWindowTimer) {
            m.Host.SetWindowTimer(index, WindowIntervalMs(t), false);
        } else {
            t.Counting = false;
        }
    } else if (!t.UseWindowTimer) {
        t.Counter = TsTimerTicks(t);
    }
}

void Fdc512msTick(Machine& m) {
    const TsTimerBank& bank = m.Timers;
    if ((bank.FDC16Control & 0x04) == 0) return;
    const int index = bank.FDC16Timers[4];
    if (IsValidTsTimer(index)) SetInterruptRequest(m.Ints, bank.TsTimers[index].InterruptStub, true);
}

}  // namespace navo

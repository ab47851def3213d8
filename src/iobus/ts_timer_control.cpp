/*
 * Programs timers that run in one of two ways, as a host window timer or as a T-state counter.
 * SetTsTimer reads the Interval already stored, has TsTimerTicks convert it to the unit of the
 * chosen way, and starts or stops the timer. Its interrupt goes through the stub named in the
 * timer, whose request and enable are set along with it.
 */
#include "iobus/ts_timer_control.h"

#include <algorithm>

namespace navo {

namespace {
bool IsTimerIndex(int index) { return index >= 0 && index < kTsTimerCount; }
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
        m.Host.SetWindowTimer(i, std::max<int32_t>(1, t.Interval), false);
    }
}

int32_t TsTimerTicks(const Machine& m, int index) {
    if (!IsTimerIndex(index)) return 0;
    const TsTimer& t = m.Timers.TsTimers[index];
    // An Interval of 20 in milliseconds gives 20000 in T-state mode. On a window timer 1500
    // microseconds give 1 and 500 give 0, which is why SetTsTimer raises the result to at least 1.
    if (!t.UseWindowTimer) return t.IntervalInMicroseconds ? t.Interval : t.Interval * 1000;
    return t.IntervalInMicroseconds ? t.Interval / 1000 : t.Interval;
}

void SetTsTimer(Machine& m, int index, bool enable, bool oneShot, bool stubEnable, int ackMode,
                bool useWindowTimer, bool inMicroseconds) {
    if (!IsTimerIndex(index)) return;
    TsTimer& t = m.Timers.TsTimers[index];
    t.UseWindowTimer = useWindowTimer;
    t.IntervalInMicroseconds = inMicroseconds;
    if (ackMode >= 0 && IsValidStub(t.InterruptStub))
        m.Ints.InterruptStubs[t.InterruptStub].AckMode = static_cast<int16_t>(ackMode);
    t.Enabled = enable;
    t.OneShot = oneShot;
    t.FireCount = 0;
    t.Fired = false;
    // The old request is dropped before the stub is enabled, so an earlier firing cannot interrupt
    // under the new set-up.
    SetInterruptRequest(m.Ints, t.InterruptStub, false);
    SetInterruptEnable(m.Ints, t.InterruptStub, stubEnable);
    if (t.UseWindowTimer) {
        m.Host.SetWindowTimer(index, std::max<int32_t>(1, TsTimerTicks(m, index)), enable);
    } else {
        t.Counter = TsTimerTicks(m, index);
        t.Counting = enable;
    }
    // Worked out over the whole table, since another timer may still be in T-state mode when this
    // one leaves it.
    m.Run.TsTimersCounting = AnyTsTimerCounting(m);
}

void ClearTsTimerFired(Machine& m, int index) {
    if (!IsTimerIndex(index)) return;
    TsTimer& t = m.Timers.TsTimers[index];
    // With AckDuringReti the request stays up here; only Fired is cleared.
    if (!IsValidStub(t.InterruptStub) || m.Ints.InterruptStubs[t.InterruptStub].AckMode != AckDuringReti)
        SetInterruptRequest(m.Ints, t.InterruptStub, false);
    t.Fired = false;
}

bool AnyTsTimerCounting(const Machine& m) {
    for (const TsTimer& t : m.Timers.TsTimers)
        if (!t.UseWindowTimer) return true;
    return false;
}

}  // namespace navo

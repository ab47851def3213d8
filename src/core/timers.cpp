#include "core/timers.h"

#include "core/machine.h"

namespace navo {

void AdvanceTsTimers(Machine& m, int32_t tStates) {
    TsTimerBank& bank = m.Timers;
    bank.TsTimerAccumulator += tStates;
    while (bank.TsTimerAccumulator > m.TStatesPer1us) {
        bank.TsTimerAccumulator -= m.TStatesPer1us;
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
    if (index < 0 || index >= kTsTimerCount) return;
    TsTimer& t = m.Timers.TsTimers[index];
    if (!t.Enabled) return;
    if (IsValidStub(t.InterruptStub) && m.Ints.InterruptStubs[t.InterruptStub].Enabled)
        SetInterruptRequest(m.Ints, t.InterruptStub, true);
    t.FireCount = (t.FireCount + 1) & 0xFFFF;
    t.Fired = true;
    if (t.OneShot) {
        t.Counting = false;
    } else if (!t.UseWindowTimer) {
        t.Counter = t.IntervalInMicroseconds ? t.Interval : t.Interval * 1000;
    }
}

}  // namespace navo

#pragma once
// Programming the machine's 15 timers: reset, set-up and acknowledge, as the boards and
// the timer ports use them. (Kept with the bus until the core offers them.)

#include <cstdint>

#include "core/machine.h"

namespace navo {

// All 15 timers to their reset state (window-timer mode, stopped, interval 1000, timer 0
// 20). The stub numbers stay; TsTimersCounting is not changed.
void InitTsTimers(Machine& m);
// The interval in the timer's own unit: microseconds in T-state mode, milliseconds on a
// window timer.
int32_t TsTimerTicks(const Machine& m, int index);
// Programs and starts or stops a timer; the caller sets Interval first. An ackMode below
// 0 means "not given".
void SetTsTimer(Machine& m, int index, bool enable, bool oneShot, bool stubEnable,
                int ackMode = -1, bool useWindowTimer = true, bool inMicroseconds = false);
// Acknowledges a timer: drops its request unless the stub's AckMode is 2; clears Fired.
void ClearTsTimerFired(Machine& m, int index);
// True when some timer counts T-states.
bool AnyTsTimerCounting(const Machine& m);

}  // namespace navo

#pragma once
// The run loop: while the machine runs, every pass executes exactly one instruction and
// then serves what happens between two instructions (breakpoints, trace capture, time,
// timers, the floppy clock, NMI and maskable interrupts, the step count). Every pass also
// lends the thread to the host's event processing as the throttle says.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "core/stop_status.h"

namespace navo {

// One pass of the loop. While the machine is stopped a pass only yields.
void RunPass(Machine& m);

// Runs passes while the machine runs, until it stops, the program quits or `maxPasses`
// have run; returns the passes run. The same passes as RunPass, without the per-call
// overhead. `quietPasses`, when given, is increased by the passes begun on the quiet path.
uint64_t RunWhileRunning(Machine& m, uint64_t maxPasses, uint64_t* quietPasses = nullptr);

// Takes a maskable interrupt by the current interrupt mode (the caller has asked
// RequestTaken). A halt the pass repeated ends first, so the address pushed is the one
// after it.
void AcceptInterrupt(Machine& m);

// The front panel after a stop made by the loop.
void StopRefresh(Machine& m);

// Starts or ends the wait of a hand-operated panel: sets IOWaitActive and the colour of
// the front panel's I/O-wait lamp (the panels' window paints its own). The panels wait, yielding, while IOWaitActive is set.
void SetIOWaitIndicator(Machine& m, bool active);

}  // namespace navo

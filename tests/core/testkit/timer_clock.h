#pragma once
// The machine's clock moved on as instructions move it, for tests of the T-state timers
// without a program to run.

#include <cstdint>

#include "core/machine.h"
#include "core/timers.h"

namespace navo::testing {

// `count` instructions of `tStates` T-states each: each adds its T-states to the machine's
// clock and, as the run loop does after an instruction, settles the timers once the clock
// reaches their next expiry. A test that reads a timer's count before that settles first.
inline void RunInstructions(Machine& m, int64_t count, uint32_t tStates) {
    for (int64_t i = 0; i < count; ++i) {
        m.Run.TStatesThisSecond += tStates;
        if (m.Run.TStatesTotal() >= m.Timers.Due) SettleTsTimers(m);
    }
}

}  // namespace navo::testing

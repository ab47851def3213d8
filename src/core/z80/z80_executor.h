#pragma once
// The Z80 executor: one instruction per call, including all prefixes, with the Z180
// extensions of the ED group. Interrupts are accepted by the run loop, never here.

#include <cstdint>

#include "core/exec/quiet_loop.h"
#include "core/machine.h"

namespace navo {

void ExecuteZ80(Machine& m);

// Runs quiet passes of the run loop on the Z80 (see exec/quiet_loop.h). Stops after
// `maxPasses`, or as soon as the machine is no longer quiet or an interrupt needs serving;
// the rest of that last pass is then left to the caller, as the flags of the result say.
// Runs nothing (0 passes) unless the machine is quiet with the Z80 selected.
QuietRun RunQuietZ80(Machine& m, uint64_t maxPasses);

}  // namespace navo

#pragma once
// The 8080/8085 executor: one instruction per call, the 8080 set plus RIM and SIM.
// Interrupts are accepted by the run loop, never here.

#include <cstdint>

#include "core/exec/quiet_loop.h"
#include "core/machine.h"

namespace navo {

void Execute8080(Machine& m);

// Runs quiet passes of the run loop on the 8080/8085, as RunQuietZ80 does on the Z80.
QuietRun RunQuiet8080(Machine& m, uint64_t maxPasses);

}  // namespace navo

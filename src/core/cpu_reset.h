#pragma once
// Register clearing and the processor's reset state.

#include "core/machine.h"

namespace navo {

// SP FFFFh, A and F FFh, PC 0, interrupts off, mode 0, 8085 mask 7. EIDelay, IntPending
// and the 8085 serial lines are left alone.
void ResetCPU(Machine& m);

}  // namespace navo

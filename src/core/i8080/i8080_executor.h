#pragma once
// The 8080/8085 executor: one instruction per call, the 8080 set plus RIM and SIM.
// Interrupts are accepted by the run loop, never here.

#include "core/machine.h"

namespace navo {

void Execute8080(Machine& m);

}  // namespace navo

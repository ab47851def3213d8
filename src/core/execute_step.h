#pragma once
// One instruction of the selected processor.

#include "core/i8080/i8080_executor.h"
#include "core/machine.h"
#include "core/z80/z80_executor.h"

namespace navo {

inline void ExecuteStep(Machine& m) {
    m.TStates = 0;
    if (m.InstructionSet == InstructionSet8080) {
        Execute8080(m);
    } else {
        ExecuteZ80(m);
    }
}

}  // namespace navo

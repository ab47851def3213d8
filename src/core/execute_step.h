#pragma once
// One instruction of the selected processor.

#include "core/machine.h"
#include "core/z80/z80_executor.h"

namespace navo {

inline void ExecuteStep(Machine& m) {
    m.TStates = 0;
    ExecuteZ80(m);
}

}  // namespace navo

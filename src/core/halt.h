#pragma once
// One pass of a halted processor (Z80 HALT, Z180 SLP, 8080/8085 HLT). The processor stays
// on the instruction until a maskable request with IFF1 = 1 or an NMI request wakes it.

#include <string_view>

#include "core/core_texts.h"
#include "core/machine.h"

namespace navo {

// True when the halt ends in this pass.
inline bool HaltWakes(const Machine& m) {
    return (m.Ints.IntPending && m.Ints.IFF1 == 1) || m.Ints.InterruptStubs[0].Pending;
}

// Runs one pass of a halt whose opcode bytes end at PC: on waking, PC stays past them;
// otherwise PC steps back by `length` so the next pass executes the halt again. In slow
// mode the status line shows "<word> @ bank/PC" (PC past the opcode; the word is
// texts::kStatusHalted or kStatusSleeping) or "Running". Every HaltFactor + 1 passes, the
// host gets a yield.
void HaltPass(Machine& m, std::string_view word, int length);

}  // namespace navo

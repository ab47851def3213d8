#pragma once
// One pass of a halted processor (Z80 HALT, Z180 SLP, 8080/8085 HLT). The processor stays
// on the instruction until a maskable request with IFF1 = 1 or an NMI request wakes it.

#include <string_view>

#include "core/core_texts.h"
#include "core/machine.h"

namespace navo {

// True when the halt ends in this pass: a request waits that IFF1 lets through, whether or
// not the run loop then takes it.
inline bool HaltWakes(const Machine& m) { return RequestWaits(m.Ints); }

// Runs one pass of a halt whose opcode bytes end at PC: on waking, PC stays past them;
// otherwise PC steps back by `length` so the next pass executes the halt again, and the
// pass is marked as repeating it (Machine::HaltRepeated). In slow mode the status line
// shows "<word> @ bank/PC" (PC past the opcode; the word is texts::kStatusHalted or
// kStatusSleeping) or "Running". Every HaltFactor + 1 passes, the host gets a yield.
void HaltPass(Machine& m, std::string_view word, int length);

// The run loop, as it takes an interrupt (NMI or maskable): when the pass repeated a halt
// and PC still stands on it, the halt ends here, PC goes past it and, in slow mode, the
// status line shows "Running". The address pushed is then the one after the halt, and
// the handler's return goes on there, whatever raised the request after the halt's own
// wake test (a timer, the floppy controller's clock, a window event in the halt's yield).
void EndRepeatedHalt(Machine& m);

}  // namespace navo

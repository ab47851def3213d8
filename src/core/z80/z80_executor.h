#pragma once
// The Z80 executor: one instruction per call, including all prefixes, with the Z180
// extensions of the ED group. Interrupts are accepted by the run loop, never here.

#include <cstdint>

#include "core/machine.h"

namespace navo {

void ExecuteZ80(Machine& m);
// The group executors, each entered after its prefix byte has been fetched.
// ExecuteCB's prefix is 0 for the plain CB group, DDh or FDh after DD CB / FD CB.
void ExecuteCB(Machine& m, uint8_t prefix);
void ExecuteDD(Machine& m);
void ExecuteFD(Machine& m);
void ExecuteED(Machine& m);

// The eight rotate and shift kinds of the CB group: result byte, F set.
uint8_t ShiftRlc(CpuState& c, uint8_t v);
uint8_t ShiftRrc(CpuState& c, uint8_t v);
uint8_t ShiftRl(CpuState& c, uint8_t v);
uint8_t ShiftRr(CpuState& c, uint8_t v);
uint8_t ShiftSla(CpuState& c, uint8_t v);
uint8_t ShiftSra(CpuState& c, uint8_t v);
uint8_t ShiftSll(CpuState& c, uint8_t v);
uint8_t ShiftSrl(CpuState& c, uint8_t v);

}  // namespace navo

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

// True when the run loop's pass after the next instruction has an interrupt to serve
// (the EI delay to end, an NMI, or a maskable request that IFF1 lets through).
bool InterruptToServe(const InterruptController& ic);
// True while the Z80 runs freely with nothing between instructions to serve.
bool QuietZ80(const Machine& m);

// Runs quiet passes of the run loop on the Z80 (see RunState::Quiet): each counts the
// instruction, yields when the fast-mode period is reached, executes one instruction and
// counts its time. Stops after `maxPasses`, or as soon as the machine is no longer quiet
// or an interrupt needs serving; the rest of that last pass is then left to the caller,
// as the flags of the result say. Runs nothing (0 passes) unless QuietZ80 holds.
struct QuietRun {
    uint64_t Passes = 0;
    bool AfterYield = false;        // the last pass stopped after its yield
    bool AfterInstruction = false;  // the last pass stopped after its instruction's time
};
QuietRun RunQuietZ80(Machine& m, uint64_t maxPasses);

}  // namespace navo

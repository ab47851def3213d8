/*
 * Runs Z80 code on a Core built from the Machine: either one Step finished by Store, or repeated
 * quiet passes in exec::RunQuiet, which takes its opcode fetch and dispatch from Z80Instructions.
 */
#include "core/z80/z80_executor.h"

#include "core/exec/quiet_loop.h"
#include "core/z80/z80_step.h"

namespace navo {

using z80::Core;

void ExecuteZ80(Machine& m) {
    Core e(m);
    z80::Step(e);
    e.Store();
}

namespace {

struct Z80Instructions {
    static constexpr int16_t kInstructionSet = InstructionSetZ80;
    NAVO_INLINE static uint8_t FetchOpcode(Core& e) { return e.FetchOpcode(); }
    template <uint8_t Op>
    NAVO_INLINE static void Execute(Core& e) {
        z80::Unprefixed<Op>(e);
    }
};

}  // namespace

QuietRun RunQuietZ80(Machine& m, uint64_t maxPasses) { return exec::RunQuiet<Z80Instructions>(m, maxPasses); }

}  // namespace navo

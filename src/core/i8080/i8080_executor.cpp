#include "core/i8080/i8080_executor.h"

#include "core/exec/quiet_loop.h"
#include "core/i8080/i8080_instructions.h"

namespace navo {

namespace {

using exec::Core;

// The opcode fetch: one memory read plus 1 T-state (the 8080 has no refresh register).
NAVO_INLINE uint8_t FetchOpcode8080(Core& e) {
    const uint8_t op = e.Fetch();
    e.t += 1;
    return op;
}

struct I8080Instructions {
    static constexpr int16_t kInstructionSet = InstructionSet8080;
    NAVO_INLINE static uint8_t FetchOpcode(Core& e) { return FetchOpcode8080(e); }
    template <uint8_t Op>
    NAVO_INLINE static void Execute(Core& e) {
        i8080::Instruction<Op>(e);
    }
};

}  // namespace

void Execute8080(Machine& m) {
    Core e(m);
#define NAVO_8080_CASE(n) \
    case n: i8080::Instruction<n>(e); break;
    switch (FetchOpcode8080(e)) { NAVO_OPCODES_256(NAVO_8080_CASE) }
#undef NAVO_8080_CASE
    e.Store();
}

QuietRun RunQuiet8080(Machine& m, uint64_t maxPasses) { return exec::RunQuiet<I8080Instructions>(m, maxPasses); }

}  // namespace navo

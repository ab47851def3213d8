#include "core/z80/z80_executor.h"

#include "core/z80/z80_opcode_list.h"
#include "core/z80/z80_step.h"

namespace navo {

using z80::Core;

void ExecuteZ80(Machine& m) {
    Core e(m);
    z80::Step(e);
    e.Store();
}

void ExecuteCB(Machine& m, uint8_t prefix) {
    Core e(m);
    z80::CbGroup(e, prefix);
    e.Store();
}

void ExecuteDD(Machine& m) {
    Core e(m);
    z80::IndexGroup<false>(e);
    e.Store();
}

void ExecuteFD(Machine& m) {
    Core e(m);
    z80::IndexGroup<true>(e);
    e.Store();
}

void ExecuteED(Machine& m) {
    Core e(m);
    z80::EdGroup(e);
    e.Store();
}

bool InterruptToServe(const InterruptController& ic) {
    return ic.EIDelay || ic.InterruptStubs[0].Pending || (ic.IntPending && ic.IFF1 == 1);
}

bool QuietZ80(const Machine& m) {
    return m.Run.Quiet() && m.InstructionSet == InstructionSetZ80 && !InterruptToServe(m.Ints);
}

// The quiet loop is threaded: every opcode's handler ends with its own copy of the
// pass's tail and the next dispatch, so each dispatch point predicts on its own.
//
// Passes go in windows that end with the next yielding pass or after the last pass
// allowed; inside a window a pass only counts down `left`, and the instruction counter
// is brought up to date at the window's end or when the loop leaves.
QuietRun RunQuietZ80(Machine& m, uint64_t maxPasses) {
    if (!QuietZ80(m)) return {};
    RunState& r = m.Run;
    const InterruptController& ic = m.Ints;
    Core e(m);
    QuietRun result;
    uint32_t span = 0;         // passes the window began with
    uint32_t left = 0;         // counts down once per pass; the pass that takes it to 0 ends the window
    bool yieldWindow = false;  // the window ends with a yielding pass (else with the pass limit)

#define NAVO_OPEN_WINDOW                                                   \
    do {                                                                   \
        const uint64_t remaining = maxPasses - result.Passes;              \
        const uint32_t untilYield = r.PassesUntilYield();                  \
        yieldWindow = untilYield <= remaining;                             \
        span = yieldWindow ? untilYield : static_cast<uint32_t>(remaining) + 1; \
        left = span;                                                       \
    } while (0)

#define NAVO_LABEL_ADDRESS(n) &&op_##n,
    static void* const kLabels[256] = {NAVO_OPCODE_LITERALS(NAVO_LABEL_ADDRESS)};
#undef NAVO_LABEL_ADDRESS

    // Start of a pass: count it, fetch and dispatch.
#define NAVO_NEXT_PASS                            \
    do {                                          \
        if (--left == 0) goto window_end;         \
        e.t = 0;                                  \
        goto* kLabels[e.FetchOpcode()];           \
    } while (0)
    // End of a pass: count its time; leave when something needs serving.
#define NAVO_END_PASS                                                                   \
    do {                                                                                \
        e.timeThisSecond += static_cast<uint32_t>(e.t);                                 \
        if (!r.Quiet() || r.StopRequest || InterruptToServe(ic)) [[unlikely]]            \
            goto after_instruction;                                                     \
        NAVO_NEXT_PASS;                                                                 \
    } while (0)
#define NAVO_OPCODE_LABEL(n)                                                  \
    op_##n : z80::Unprefixed<n>(e);                                           \
    if constexpr (z80::EffectOf(n) == z80::RunStateEffect::None) {            \
        e.timeThisSecond += static_cast<uint32_t>(e.t);                       \
        NAVO_NEXT_PASS;                                                       \
    } else if constexpr (z80::EffectOf(n) == z80::RunStateEffect::DataAccess) { \
        if (r.DataPointsEnabled) NAVO_END_PASS;                               \
        e.timeThisSecond += static_cast<uint32_t>(e.t);                       \
        NAVO_NEXT_PASS;                                                       \
    } else {                                                                  \
        NAVO_END_PASS;                                                        \
    }

    r.StopRequest = false;
    NAVO_OPEN_WINDOW;
    NAVO_NEXT_PASS;
    NAVO_OPCODE_LITERALS(NAVO_OPCODE_LABEL)

window_end:
    r.CountInstructions(span - 1);
    result.Passes += span - 1;
    if (!yieldWindow) goto done;
    // The yielding pass.
    ++result.Passes;
    r.CountInstruction();
    e.Store();
    m.Host.Yield();
    e.Load();
    r.StopRequest = false;
    // A window event may have raised a request: the next instruction is then one whose
    // pass serves it, so the rest of this pass goes the full way.
    if (!QuietZ80(m)) {
        result.AfterYield = true;
        goto done;
    }
    NAVO_OPEN_WINDOW;
    e.t = 0;
    goto* kLabels[e.FetchOpcode()];

after_instruction:
    result.AfterInstruction = true;
    r.CountInstructions(span - left);
    result.Passes += span - left;
done:
    e.Store();
    return result;

#undef NAVO_OPCODE_LABEL
#undef NAVO_END_PASS
#undef NAVO_NEXT_PASS
#undef NAVO_OPEN_WINDOW
}

}  // namespace navo

#pragma once
// The run loop's quiet path, shared by both executors: while the machine runs freely
// (fast mode, no debug checks, trace, floppy clock, interrupt switch or interrupt to
// serve) it makes exactly the passes of the full run loop without the tests that cannot
// hit. T-state timers may count: a stretch ends with the instruction that reaches their
// next expiry, whose pass then goes the full way. `Instructions` gives the processor: kInstructionSet, FetchOpcode(core) and
// Execute<op>(core). An instruction that went outside the executor (Core::Outside) ends
// its pass with the tests of the full pass; any other leaves nothing to serve.

#include <cstdint>

#include "core/exec/exec_core.h"
#include "core/exec/opcode_cases.h"
#include "core/machine.h"
#include "core/timers.h"

namespace navo {

// How a stretch of quiet passes ended.
struct QuietRun {
    uint64_t Passes = 0;            // passes begun
    bool AfterYield = false;        // the last pass stopped after its yield
    bool AfterInstruction = false;  // the last pass stopped after its instruction's time
};

namespace exec {

// True when the pass after the next instruction has an interrupt to serve (the EI delay
// to end, an NMI, or a maskable request that IFF1 lets through).
inline bool InterruptToServe(const InterruptController& ic) {
    // The quiet path runs only while the interrupt switch is off, so a waiting request is taken.
    return ic.EIDelay || RequestWaits(ic);
}

// True while the machine runs freely with nothing between instructions to serve.
inline bool Quiet(const Machine& m) { return m.Run.Quiet() && !InterruptToServe(m.Ints); }

// The run loop's TStatesThisSecond at which the T-state timers' next expiry falls (the
// most there is while none counts).
inline uint64_t TimersDueThisSecond(const Machine& m) {
    const RunState& r = m.Run;
    if (!TsTimerExpiryAhead(m.Timers)) return UINT64_MAX;
    const uint64_t taken = r.TStatesTotal() - r.TStatesThisSecond;
    return m.Timers.Due > taken ? m.Timers.Due - taken : 0;
}

// The quiet loop is threaded: every opcode's handler ends with its own copy of the
// pass's tail and the next dispatch, so each dispatch point predicts on its own.
//
// Passes go in windows that end with the next yielding pass or after the last pass
// allowed; inside a window a pass only counts down `left`, and the instruction counter
// is brought up to date at the window's end or when the loop leaves.
// kTimed: T-state timers count, and every pass compares the time with their next expiry.
// A stretch leaves for the other copy once that changes: a timer starts counting in an
// untimed stretch, or the last one stops in a timed one.
template <class Instructions, bool kTimed>
QuietRun RunQuietStretch(Machine& m, uint64_t maxPasses) {
    if (!Quiet(m) || m.InstructionSet != Instructions::kInstructionSet) return {};
    RunState& r = m.Run;
    const InterruptController& ic = m.Ints;
    Core e(m);
    QuietRun result;
    uint64_t timersDue = 0;    // TimersDueThisSecond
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
        timersDue = TimersDueThisSecond(m);                                \
    } while (0)

#define NAVO_LABEL_ADDRESS(n) &&op_##n,
    static void* const kLabels[256] = {NAVO_OPCODE_LITERALS(NAVO_LABEL_ADDRESS)};
#undef NAVO_LABEL_ADDRESS

    // Start of a pass: count it, fetch and dispatch.
#define NAVO_NEXT_PASS                                  \
    do {                                                \
        if (--left == 0) goto window_end;               \
        e.t = 0;                                        \
        goto* kLabels[Instructions::FetchOpcode(e)];    \
    } while (0)
    // End of a pass: count its time; after an instruction that went outside the executor,
    // leave when something needs serving (it may also have programmed a timer or, in a
    // yield, taken the second's T-states). A pass served here has nothing to take, so the
    // halt it may have repeated is forgotten with it, as the full pass forgets it. The pass
    // that reaches the timers' next expiry leaves for the full way.
#define NAVO_OPCODE_LABEL(n)                                                          \
    op_##n : Instructions::template Execute<n>(e);                                    \
    e.timeThisSecond += static_cast<uint64_t>(e.t);                                   \
    if (e.needsServing) [[unlikely]] {                                                \
        timersDue = TimersDueThisSecond(m);                                           \
        if (!r.Quiet() || r.StopRequest || InterruptToServe(ic) || e.timeThisSecond >= timersDue || \
            kTimed != TsTimerExpiryAhead(m.Timers))                                   \
            goto after_instruction;                                                   \
        e.needsServing = false;                                                       \
        m.HaltRepeated.Length = 0;                                                    \
    }                                                                                 \
    if constexpr (kTimed) {                                                           \
        if (e.timeThisSecond >= timersDue) [[unlikely]] goto after_instruction;       \
    }                                                                                 \
    NAVO_NEXT_PASS;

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
    // A window event may have raised a request or asked for a stop (a new throttle): the
    // rest of this pass then goes the full way.
    if (!Quiet(m) || r.StopRequest || m.InstructionSet != Instructions::kInstructionSet ||
        kTimed != TsTimerExpiryAhead(m.Timers)) {
        result.AfterYield = true;
        goto done;
    }
    NAVO_OPEN_WINDOW;
    e.t = 0;
    goto* kLabels[Instructions::FetchOpcode(e)];

after_instruction:
    result.AfterInstruction = true;
    r.CountInstructions(span - left);
    result.Passes += span - left;
done:
    e.Store();
    return result;

#undef NAVO_OPCODE_LABEL
#undef NAVO_NEXT_PASS
#undef NAVO_OPEN_WINDOW
}

template <class Instructions>
QuietRun RunQuiet(Machine& m, uint64_t maxPasses) {
    return TsTimerExpiryAhead(m.Timers) ? RunQuietStretch<Instructions, true>(m, maxPasses)
                                        : RunQuietStretch<Instructions, false>(m, maxPasses);
}

}  // namespace exec
}  // namespace navo

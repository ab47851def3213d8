#include "core/z80/z80_executor.h"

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

QuietRun RunQuietZ80(Machine& m, uint64_t maxPasses) {
    RunState& r = m.Run;
    const InterruptController& ic = m.Ints;
    Core e(m);
    QuietRun result;
    // Instructions are counted in batches up to the next yielding one.
    uint32_t untilYield = r.PassesUntilYield();
    uint32_t uncounted = 0;
    r.StopRequest = false;
    while (result.Passes < maxPasses) {
        ++result.Passes;
        if (--untilYield == 0) {
            r.CountInstructions(uncounted);
            uncounted = 0;
            r.CountInstruction();
            e.Store();
            m.Host.Yield();
            e.Load();
            r.StopRequest = false;
            untilYield = r.PassesUntilYield();
            if (!r.Quiet() || m.InstructionSet != InstructionSetZ80) {
                result.AfterYield = true;
                break;
            }
        } else {
            ++uncounted;
        }
        e.t = 0;
        z80::Step(e);
        r.TStatesThisSecond = (r.TStatesThisSecond + static_cast<uint32_t>(e.t)) & 0x7FFFFFFF;
        if (!r.Quiet() || ic.EIDelay || ic.InterruptStubs[0].Pending || (ic.IntPending && ic.IFF1 == 1)) [[unlikely]] {
            result.AfterInstruction = true;
            break;
        }
    }
    r.CountInstructions(uncounted);
    e.Store();
    return result;
}

}  // namespace navo

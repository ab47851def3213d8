#include "core/run_loop.h"

#include <cassert>
#include <string>

#include "core/core_texts.h"
#include "core/cpu_access.h"
#include "core/execute_step.h"
#include "core/halt.h"

namespace navo {

namespace {

void YieldAsThrottled(Machine& m, bool periodReached) {
    RunState& r = m.Run;
    if (r.FastMode) {
        if (periodReached) m.Host.Yield();
        return;
    }
    // Slow mode: 1 - YieldPeriod yields (at least one), ended early by a throttle change.
    const int32_t count = r.YieldPeriod() < 1 ? 1 - r.YieldPeriod() : 1;
    for (int32_t i = 0; i < count; ++i) {
        m.Host.Yield();
        if (r.StopRequest) break;
    }
}

void StopAtBreakPoint(Machine& m) {
    for (int i = 0; i < kDebugPointCount; ++i) {
        const BreakPointEntry& bp = m.Points.BreakPoint[i];
        if (bp.Address != m.Cpu.RegPC || !bp.Enabled) continue;
        StopAtDebugPoint(m, texts::kStatusBreakBP + std::to_string(i) + texts::kStatusAt + PCText(m));
        return;
    }
}

void YieldRefreshYield(Machine& m) {
    m.Host.Yield();
    StopRefresh(m);
    m.Host.Yield();
}

void TakeNmi(Machine& m) {
    m.Ints.IFF1 = 0;
    EndRepeatedHalt(m);
    PushPC(m);
    m.Cpu.RegPC = m.Ints.InterruptStubs[0].Vector;
    m.Ints.SetPending(0, false);
}

void CountStep(Machine& m) {
    RunState& r = m.Run;
    --r.StepCounter;
    if (r.StepCounter < 1) {
        m.Panel->SetStatusText(texts::kStatusStoppedAt + PCText(m));
        r.Running = false;
    }
    if (r.TraceOn) m.Debugger->AddLine(r.StepCounter);
}

// Steps after the instruction's time is counted: timers (settled once the clock reaches
// their next expiry, which is where anything of theirs changes), floppy clock, NMI, maskable
// interrupt, step count. An interrupt taken while the pass repeated a halt ends the halt
// first (EndRepeatedHalt): the timers and the floppy clock raise their requests after the
// halt's own wake test, so the request the halt could not see is taken past it all the
// same. Where DisableIRQ holds the request back, the halt wakes in the next pass and
// the processor goes on after it.
void ServeAfterInstruction(Machine& m) {
    RunState& r = m.Run;
    if (r.TStatesTotal() >= m.Timers.Due || r.FullPasses) SettleTsTimers(m);
    if (r.WDTicking) m.Disk->WDTick(m.TStates);

    switch (RequestTaken(m.Ints, r.DisableIRQ)) {
        case TakenRequest::Nmi: TakeNmi(m); break;
        case TakenRequest::Maskable: AcceptInterrupt(m); break;
        case TakenRequest::None: break;
    }
    m.Ints.EIDelay = false;  // its one instruction has run
    m.HaltRepeated = {};

    if (!r.DebugChecks) return;
    if (r.SingleStep) CountStep(m);
    if (!r.Running) YieldRefreshYield(m);
}

inline void CountTime(Machine& m) {
    m.Run.TStatesThisSecond += static_cast<uint32_t>(m.TStates);
}

// Steps after counting and the throttle's yields: breakpoints, the instruction and
// everything after it.
void PassAfterYields(Machine& m) {
    RunState& r = m.Run;
    if (r.DebugChecks) {
        if (r.SkipBreakOnce) {
            r.SkipBreakOnce = false;
        } else if (r.BreakPointsEnabled) {
            StopAtBreakPoint(m);
        }
        if (!r.Running) YieldRefreshYield(m);
    }
    if (!r.Running) {
        m.Host.Yield();
        return;
    }

    if (r.TraceOn) {
        const uint32_t slot = m.Trace.TraceQueue.Tail;
        TraceSaveInstruction(m, slot);
        ExecuteStep(m);
        TraceSaveRegisters(m, slot);
        QueueAdvance(m.Trace.TraceQueue);
    } else {
        ExecuteStep(m);
    }
    CountTime(m);
    ServeAfterInstruction(m);
}

// One whole pass.
void Pass(Machine& m) {
    RunState& r = m.Run;
    if (!r.Running) {
        m.Host.Yield();
        return;
    }
    r.StopRequest = false;
    const bool periodReached = r.CountInstruction();
    if (periodReached || !r.FastMode) YieldAsThrottled(m, periodReached);
    PassAfterYields(m);
}

}  // namespace

void AcceptInterrupt(Machine& m) {
    assert(AnyInterruptPending(m.Ints));  // the summary the caller read agrees with the stubs
    CpuState& c = m.Cpu;
    m.Ints.IFF1 = 0;
    m.Ints.IFF2 = 0;
    EndRepeatedHalt(m);
    PushPC(m);
    const uint8_t v = InterruptAcknowledge(m.Ints, c.InterruptMode);
    switch (c.InterruptMode) {
        case 0: c.RegPC = v & 0x38; break;
        case 1: c.RegPC = v; break;
        case 2: c.RegPC = ReadWordPair(m, c.RegI, v); break;
        default: break;
    }
}

void StopRefresh(Machine& m) { m.Panel->StopRefresh(m.Run.Button); }

void SetIOWaitIndicator(Machine& m, bool active) {
    m.Run.IOWaitActive = active;
    m.Panel->SetIOWaitLamp(active);
}

void RunPass(Machine& m) { Pass(m); }

uint64_t RunWhileRunning(Machine& m, uint64_t maxPasses, uint64_t* quietPasses) {
    const RunState& r = m.Run;
    uint64_t passes = 0;
    while (passes < maxPasses) {
        if (!r.FullPasses && exec::Quiet(m)) {
            const QuietRun run = m.InstructionSet == InstructionSet8080 ? RunQuiet8080(m, maxPasses - passes)
                                                                        : RunQuietZ80(m, maxPasses - passes);
            passes += run.Passes;
            if (quietPasses != nullptr) *quietPasses += run.Passes;
            if (run.AfterYield) PassAfterYields(m);
            if (run.AfterInstruction) ServeAfterInstruction(m);
        } else if (r.Running && !r.QuitRequested) {
            Pass(m);
            ++passes;
        } else {
            break;
        }
    }
    return passes;
}

}  // namespace navo

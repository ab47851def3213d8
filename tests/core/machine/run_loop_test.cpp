// The run loop: counting and yielding as the throttle says, the breakpoints, the single
// step count, time accounting, and the acceptance of the NMI and of maskable interrupts
// in modes 0, 1 and 2, also of a request raised in a pass that repeats a halt. The cases of the Drivers suites run twice: one RunPass per pass,
// and RunWhileRunning for the same number of passes, which must behave exactly alike and
// take its quiet path on the way (the interrupts and breakpoints arrive from a window
// event while the machine runs freely). FullPassTest holds what only the full pass does:
// slow mode, single steps, a stopped machine, what a breakpoint shows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/cpu_access.h"
#include "core/interrupts.h"
#include "core/timers.h"
#include "machine_test_support.h"
#include "testkit/machine_fixture.h"

namespace navo::testing {
namespace {

enum class Driver { RunPass, RunWhileRunning };

class RunLoopFixture : public MachineTest {
protected:
    explicit RunLoopFixture(Driver driver) : driver_(driver) {
        m.Run.Running = true;
        m.Cpu.RegSP = 0x8000;
        m.AttachDebugger(&debugger);
        m.AttachDiskClock(&disk);
    }
    ~RunLoopFixture() override {
        m.AttachDebugger(nullptr);
        m.AttachDiskClock(nullptr);
    }

    // n passes (the second driver stops early when the machine stops).
    void Run(int n) {
        if (driver_ == Driver::RunPass) {
            for (int i = 0; i < n; ++i) RunPass(m);
        } else {
            RunWhileRunning(m, static_cast<uint64_t>(n), &quietPasses);
        }
    }
    uint64_t RunWhileRunningCounted(uint64_t n) { return RunWhileRunning(m, n, &quietPasses); }
    void TearDown() override {
        if (driver_ == Driver::RunWhileRunning) {
            EXPECT_GT(quietPasses, 0u) << "the quiet path was never taken";
        }
    }

    // Two passes over NOPs from the current PC while the machine runs freely; a window
    // event in the yield of the second pass calls `event`, and that pass's NOP runs and
    // is served after it.
    void RunWithEventInSecondPass(const std::function<void()>& event) {
        m.Run.SetYieldPeriod(2);
        m.Run.InstructionCounter = 0;
        m.Run.SetYieldPeriod(2);
        bool done = false;
        host.OnYield = [&] {
            if (!done) event();
            done = true;
        };
        Run(2);
        host.OnYield = nullptr;
    }

    // Stub 5, enabled, acknowledged by dropping its request.
    void RequestMaskable(uint8_t vector) {
        m.Ints.SetEnabled(5, true);
        m.Ints.InterruptStubs[5].Vector = vector;
        m.Ints.SetAckMode(5, AckDuringIntAck);
        SetInterruptRequest(m.Ints, 5, true);
    }
    void EnableInterrupts() {
        m.Ints.IFF1 = 1;
        m.Ints.IFF2 = 1;
    }
    uint16_t StackTop() const { return MakeWord(m.Mem.At(m.Cpu.RegSP + 1, 0), m.Mem.At(m.Cpu.RegSP, 0)); }
    void SetDebugChecks() { m.Run.DebugChecks = AnyDebugStopSet(m.Run); }

    RecordingDebugger debugger;
    RecordingDiskClock disk;
    uint64_t quietPasses = 0;

private:
    Driver driver_;
};

class RunLoopTest : public RunLoopFixture, public ::testing::WithParamInterface<Driver> {
protected:
    RunLoopTest() : RunLoopFixture(GetParam()) {}
};

// The acceptance of the NMI and of maskable interrupts after an instruction.
class InterruptAcceptanceTest : public RunLoopTest {};

class FullPassTest : public RunLoopFixture {
protected:
    FullPassTest() : RunLoopFixture(Driver::RunPass) {}
};

// What RunWhileRunning alone does: how many passes it runs and when it returns.
class WhileRunningTest : public RunLoopFixture {
protected:
    WhileRunningTest() : RunLoopFixture(Driver::RunWhileRunning) {}
};

// ---- counting and yielding

TEST_P(RunLoopTest, FastModeYieldsOncePerYieldPeriod) {
    m.Run.SetYieldPeriod(4);
    Run(12);
    EXPECT_EQ(host.Yields, 3);
    EXPECT_EQ(m.Run.InstructionCounter, 12u);
    EXPECT_EQ(m.Cpu.RegPC, 12);  // twelve NOPs
}

TEST_P(RunLoopTest, YieldsOnMultiplesOfThePeriodAcrossTheCounterWrap) {
    for (const int32_t period : {1, 3, 7, 16, 65536}) {
        host.Yields = 0;
        std::vector<uint32_t> seen;
        host.OnYield = [&] { seen.push_back(m.Run.InstructionCounter); };
        m.Run.InstructionCounter = 0x0FFFFFF0;
        m.Run.SetYieldPeriod(period);
        Run(40);
        std::vector<uint32_t> expected;
        for (uint32_t k = 1; k <= 40; ++k) {
            const uint32_t counter = (0x0FFFFFF0 + k) & 0x0FFFFFFF;
            if (counter % static_cast<uint32_t>(period) == 0) expected.push_back(counter);
        }
        EXPECT_EQ(seen, expected) << "period " << period;
        EXPECT_EQ(m.Run.InstructionCounter, 0x18u) << "period " << period;
    }
}

TEST_P(RunLoopTest, FastModeTreatsAPeriodBelowOneAsOne) {
    m.Run.SetYieldPeriod(0);
    Run(5);
    EXPECT_EQ(host.Yields, 5);
    m.Run.SetYieldPeriod(-5);
    Run(5);
    EXPECT_EQ(host.Yields, 10);
}

TEST_F(FullPassTest, SlowModeYieldsOneMinusThePeriodTimesUntilAStopRequest) {
    m.Run.FastMode = false;
    m.Run.SetYieldPeriod(-20);
    Run(2);
    EXPECT_EQ(host.Yields, 42);

    m.Run.SetYieldPeriod(0);
    Run(3);
    EXPECT_EQ(host.Yields, 45);

    m.Run.SetYieldPeriod(-20);
    host.Yields = 0;
    host.OnYield = [&] {
        if (host.Yields == 3) m.Run.StopRequest = true;  // a throttle change
    };
    Run(1);
    EXPECT_EQ(host.Yields, 3);
    Run(1);  // the next pass clears the request and yields in full again
    EXPECT_EQ(host.Yields, 24);
    EXPECT_EQ(m.Cpu.RegPC, 7);
}

TEST_F(FullPassTest, AStoppedMachineOnlyYields) {
    m.Run.Running = false;
    RunPass(m);
    EXPECT_EQ(host.Yields, 1);
    EXPECT_EQ(RunWhileRunning(m, 10), 0u);
    EXPECT_EQ(m.Cpu.RegPC, 0);
    EXPECT_EQ(m.Run.InstructionCounter, 0u);
}

TEST_F(WhileRunningTest, AProgramThatStopsTheMachineEndsTheLoop) {
    ScriptedPortBus bus;
    bus.OnOut = [&](uint8_t port, uint8_t) {
        if (port == 0xFF) m.Run.Running = false;
    };
    m.AttachPorts(&bus);
    Load(0x0100, {0x00, 0x00, 0xD3, 0xFF, 0x00});
    EXPECT_EQ(RunWhileRunningCounted(100), 3u);
    EXPECT_EQ(m.Cpu.RegPC, 0x0104);
    EXPECT_EQ(quietPasses, 3u);
    m.AttachPorts(nullptr);

    m.Run.Running = true;
    m.Run.QuitRequested = true;
    EXPECT_EQ(RunWhileRunningCounted(100), 0u);
}

TEST_P(RunLoopTest, WindowEventsInAYieldSeeAndChangeTheMachineBetweenInstructions) {
    m.Run.SetYieldPeriod(4);
    uint16_t pcSeen = 0;
    uint64_t timeSeen = 0;
    host.OnYield = [&] {
        pcSeen = m.Cpu.RegPC;
        timeSeen = m.Run.TStatesThisSecond;
        m.Run.TStatesThisSecond = 0;  // the speed display reads and clears it
        m.Cpu.RegPC = 0x0200;         // the register editor
        m.Mem.WaitRead = 1;           // the wait-state setting
    };
    Run(6);
    EXPECT_EQ(pcSeen, 3);
    EXPECT_EQ(timeSeen, 12u);
    EXPECT_EQ(m.Cpu.RegPC, 0x0203);
    EXPECT_EQ(m.Run.TStatesThisSecond, 15u);
}

// A throttle change made inside an instruction (here in a HALT's yield) applies from the
// next pass on.
class ThrottleChangeTest : public RunLoopTest {};

TEST_P(ThrottleChangeTest, AThrottleChangeInsideAnInstructionAppliesFromTheNextPass) {
    m.Run.HaltFactor = 0;  // every HALT pass yields
    Load(0x0100, {0x76});
    bool changed = false;
    host.OnYield = [&] {
        if (!changed) m.Run.SetYieldPeriod(1);
        changed = true;
    };
    Run(10);
    EXPECT_EQ(host.Yields, 1 + 2 * 9);  // from pass 2 on: the loop's yield and the HALT's
    EXPECT_EQ(m.Run.InstructionCounter, 10u);
}

// ---- time

TEST_P(RunLoopTest, ProgramTimeWithWaitStates) {
    m.Mem.WaitRead = 1;
    Load(0x0100, {
        0x06, 0x03,              // LD B,3          9
        0x10, 0xFE,              // DJNZ $          15 15 9
        0x2A, 0x00, 0x90,        // LD HL,(9000h)   22
        0xE5,                    // PUSH HL         13
        0xD1,                    // POP DE          14
        0x01, 0x02, 0x00,        // LD BC,2         13
        0xED, 0xB0,              // LDIR            24 19
        0xDD, 0x21, 0x34, 0x12,  // LD IX,1234h     18
        0xCB, 0x00,              // RLC B           10
    });
    m.Mem.At(0x9000, 0) = 0x00;
    m.Mem.At(0x9001, 0) = 0x30;
    Run(12);
    EXPECT_EQ(m.Cpu.RegPC, 0x0114);
    EXPECT_EQ(m.Run.TStatesThisSecond, 181u);
    EXPECT_EQ(m.Cpu.DE(), 0x3002);
    EXPECT_EQ(m.Cpu.RegIX, 0x1234);
    EXPECT_EQ(m.Cpu.RegR & 0x7F, 16);
    EXPECT_EQ(m.Run.InstructionCounter, 12u);
}

TEST_P(RunLoopTest, TimeOfInstructionsReachesTheCounterAndTheFloppyClock) {
    Load(0x0100, {0x00, 0x21, 0x00, 0x00, 0xE5});  // NOP; LD HL,0; PUSH HL
    m.Run.TStatesThisSecond = 0xFFFFFFFE;  // a second at 65,535 wait states passes 2^32
    m.Run.WDTicking = true;
    Run(3);
    EXPECT_EQ(m.Run.TStatesThisSecond, 0xFFFFFFFEull + 4 + 10 + 12);
    EXPECT_EQ(disk.Ticks, (std::vector<int32_t>{4, 10, 12}));

    m.Run.WDTicking = false;
    Run(2);
    EXPECT_EQ(disk.Ticks.size(), 3u);
}

TEST_P(InterruptAcceptanceTest, TheTimeOfAnInterruptIsNotCounted) {
    EnableInterrupts();
    m.Cpu.InterruptMode = 1;
    Load(0x0100, {0x00, 0x00});
    RunWithEventInSecondPass([&] { RequestMaskable(0xFF); });
    EXPECT_EQ(m.Cpu.RegPC, 0x0038);
    EXPECT_EQ(m.TStates, 4 + 6);  // the push is counted on the instruction's total
    EXPECT_EQ(m.Run.TStatesThisSecond, 8u);
}

// ---- maskable interrupts

TEST_P(InterruptAcceptanceTest, InterruptModes) {
    struct Case {
        int16_t Mode;
        uint8_t Vector;
        uint16_t Target;
    };
    const Case cases[] = {
        {0, 0xFF, 0x0038},  // RST 38h on the bus
        {0, 0xCF, 0x0008},  // RST 08h
        {1, 0xCF, 0x0038},  // mode 1 always 38h
        {2, 0x10, 0x1234},  // the word at I x 256 + vector
        {3, 0x10, 0x0102},  // no such mode: pushed, PC unchanged
    };
    for (const Case& c : cases) {
        ResetInterrupts(m.Ints);
        EnableInterrupts();
        m.Cpu.InterruptMode = c.Mode;
        m.Cpu.RegI = 0x80;
        m.Mem.At(0x8010, 0) = 0x34;
        m.Mem.At(0x8011, 0) = 0x12;
        m.Cpu.RegSP = 0x7000;
        Load(0x0100, {0x00, 0x00});
        RunWithEventInSecondPass([&] { RequestMaskable(c.Vector); });
        EXPECT_EQ(m.Cpu.RegPC, c.Target) << "mode " << c.Mode << " vector " << int(c.Vector);
        EXPECT_EQ(m.Cpu.RegSP, 0x6FFE);
        EXPECT_EQ(StackTop(), 0x0102);
        EXPECT_EQ(m.Ints.IFF1, 0);
        EXPECT_EQ(m.Ints.IFF2, 0);
        EXPECT_FALSE(m.Ints.InterruptStubs[5].Pending());
        EXPECT_FALSE(m.Ints.IntPending());
    }
}

TEST_P(InterruptAcceptanceTest, TheInstructionAfterEiRunsFirst) {
    RequestMaskable(0xFF);
    m.Cpu.InterruptMode = 1;
    Load(0x0100, {0xFB, 0x00, 0x00});
    Run(1);
    EXPECT_EQ(m.Cpu.RegPC, 0x0101);
    EXPECT_EQ(m.Cpu.RegSP, 0x8000);
    EXPECT_FALSE(m.Ints.EIDelay);
    Run(1);
    EXPECT_EQ(m.Cpu.RegPC, 0x0038);
    EXPECT_EQ(StackTop(), 0x0102);
}

// A guest waiting for its interrupt in a tight loop of register-only instructions.
TEST_P(InterruptAcceptanceTest, ARequestIsTakenInsideATightLoop) {
    m.Cpu.InterruptMode = 1;
    Load(0x0100, {0xFB, 0x18, 0xFE});  // EI; JR $
    Run(3);
    EXPECT_EQ(m.Cpu.RegPC, 0x0101);
    RequestMaskable(0xFF);
    Run(1);
    EXPECT_EQ(m.Cpu.RegPC, 0x0038);
    EXPECT_EQ(StackTop(), 0x0101);
}

// The same with the request pending before EI: the pass after EI must take it.
TEST_P(InterruptAcceptanceTest, ARequestPendingAtEiIsTakenAfterTheNextInstruction) {
    m.Cpu.InterruptMode = 1;
    RequestMaskable(0xFF);
    Load(0x0100, {0xFB, 0x18, 0xFE});  // EI; JR $
    Run(2);
    EXPECT_EQ(m.Cpu.RegPC, 0x0038);
    EXPECT_EQ(StackTop(), 0x0101);
}

// A request that a window event raises during the loop's own yield.
TEST_P(InterruptAcceptanceTest, ARequestRaisedDuringAYieldIsTakenAfterTheNextInstruction) {
    m.Cpu.InterruptMode = 1;
    EnableInterrupts();
    m.Run.SetYieldPeriod(8);
    host.OnYield = [&] { RequestMaskable(0xFF); };
    Load(0x0100, {0x18, 0xFE});  // JR $
    m.Mem.At(0x0038, 0) = 0x76;  // the handler halts
    Run(8);
    EXPECT_EQ(m.Cpu.RegPC, 0x0038);
    EXPECT_EQ(StackTop(), 0x0100);
}

TEST_P(RunLoopTest, InterruptsWaitWhileIFF1IsZero) {
    RequestMaskable(0xFF);
    m.Cpu.InterruptMode = 1;
    Load(0x0100, {0x00});
    Run(1);
    EXPECT_EQ(m.Cpu.RegPC, 0x0101);
    EXPECT_TRUE(m.Ints.InterruptStubs[5].Pending());
}

// ---- NMI

TEST_P(InterruptAcceptanceTest, NmiIsTakenBeforeAMaskableRequest) {
    EnableInterrupts();
    m.Cpu.InterruptMode = 1;
    Load(0x0100, {0x00, 0x00});
    RunWithEventInSecondPass([&] {
        RequestMaskable(0xFF);
        m.Ints.SetPending(0, true);
    });
    EXPECT_EQ(m.Cpu.RegPC, 0x0066);
    EXPECT_EQ(StackTop(), 0x0102);
    EXPECT_EQ(m.Ints.IFF1, 0);
    EXPECT_EQ(m.Ints.IFF2, 1);  // kept for RETN
    EXPECT_FALSE(m.Ints.InterruptStubs[0].Pending());
    EXPECT_TRUE(m.Ints.InterruptStubs[5].Pending());  // the maskable request waits
    EXPECT_TRUE(m.Ints.IntPending());
}

TEST_P(InterruptAcceptanceTest, NmiIgnoresEnableAndAckModeAndUsesTheStubVector) {
    m.Ints.InterruptStubs[0].Vector = 0x80;
    m.Ints.SetAckMode(0, AckDuringReti);
    m.Ints.SetEnabled(0, false);
    Load(0x0100, {0x00, 0x00});
    RunWithEventInSecondPass([&] { m.Ints.SetPending(0, true); });
    EXPECT_EQ(m.Cpu.RegPC, 0x0080);
    EXPECT_FALSE(m.Ints.InterruptStubs[0].Pending());
}

TEST_P(InterruptAcceptanceTest, NmiRaisedDuringAYieldInsideATightLoop) {
    m.Run.SetYieldPeriod(4);
    host.OnYield = [&] { m.Ints.SetPending(0, true); };
    Load(0x0100, {0x18, 0xFE});  // JR $
    m.Mem.At(0x0066, 0) = 0x76;
    Run(4);
    EXPECT_EQ(m.Cpu.RegPC, 0x0066);
    EXPECT_EQ(StackTop(), 0x0100);
}

TEST_P(InterruptAcceptanceTest, DisableIRQHoldsBackBothKindsUntilCleared) {
    EnableInterrupts();
    m.Cpu.InterruptMode = 1;
    Load(0x0100, {0x00, 0x00, 0x00, 0x00});
    RunWithEventInSecondPass([&] {
        RequestMaskable(0xFF);
        m.Ints.SetPending(0, true);
        m.Run.DisableIRQ = true;  // the check box
    });
    Run(1);
    EXPECT_EQ(m.Cpu.RegPC, 0x0103);
    EXPECT_TRUE(m.Ints.InterruptStubs[0].Pending());
    EXPECT_TRUE(m.Ints.InterruptStubs[5].Pending());
    EXPECT_EQ(m.Ints.IFF1, 1);
    m.Run.DisableIRQ = false;
    Run(1);
    EXPECT_EQ(m.Cpu.RegPC, 0x0066);
}

// Every gate at once, asked of the predicate, the loop after a NOP (the quiet path with the
// second driver, since the state arrives in a window event while it runs freely) and a
// halt's wake test followed by the loop: the answers must agree case by case.
TEST_P(InterruptAcceptanceTest, TheLoopAndTheHaltAgreeWithTheRequestPredicate) {
    enum class Stub { Idle, Ready, Masked, Disabled, Chained };
    struct Case {
        const char* What;
        Stub Source;
        bool Nmi, Iff1, EIDelay, DisableIRQ;
        TakenRequest Taken;
        bool Wakes;
    };
    using enum TakenRequest;
    const Case cases[] = {
        {"nothing, IFF1 on", Stub::Idle, false, true, false, false, None, false},
        {"maskable, IFF1 on", Stub::Ready, false, true, false, false, Maskable, true},
        {"maskable, IFF1 off", Stub::Ready, false, false, false, false, None, false},
        {"maskable after EI", Stub::Ready, false, true, true, false, None, true},
        {"maskable, interrupt switch", Stub::Ready, false, true, false, true, None, true},
        {"masked stub", Stub::Masked, false, true, false, false, None, false},
        {"disabled stub", Stub::Disabled, false, true, false, false, None, false},
        {"chained stub feeding no stub", Stub::Chained, false, true, false, false, None, false},
        {"NMI, IFF1 off", Stub::Idle, true, false, false, false, Nmi, true},
        {"NMI before a maskable", Stub::Ready, true, true, false, false, Nmi, true},
        {"NMI after EI", Stub::Idle, true, true, true, false, Nmi, true},
        {"NMI, interrupt switch", Stub::Idle, true, false, false, true, None, true},
    };
    for (const Case& c : cases) {
        for (const bool halted : {false, true}) {
            SCOPED_TRACE(std::string(c.What) + (halted ? ", halted" : ""));
            ResetInterrupts(m.Ints);
            m.Ints.IFF1 = m.Ints.IFF2 = 0;
            m.Ints.EIDelay = false;
            m.Run.DisableIRQ = false;
            m.HaltRepeated = {};
            m.Cpu.InterruptMode = 1;
            m.Cpu.RegSP = 0x8000;
            m.Cpu.RegPC = 0x0100;
            Load(0x0100, {0x00, uint8_t(halted ? 0x76 : 0x00), 0x00});  // NOP, then NOP or HALT
            RunWithEventInSecondPass([&] {
                constexpr int kStub = 5;
                m.Ints.SetEnabled(kStub, c.Source != Stub::Disabled && c.Source != Stub::Idle);
                m.Ints.SetMasked(kStub, c.Source == Stub::Masked);
                m.Ints.SetAckMode(kStub, c.Source == Stub::Chained ? AckChained : AckDuringIntAck);
                m.Ints.InterruptStubs[kStub].Vector = c.Source == Stub::Chained ? 100 : 0xFF;
                SetInterruptRequest(m.Ints, kStub, c.Source != Stub::Idle);
                m.Ints.SetPending(0, c.Nmi);
                m.Ints.IFF1 = m.Ints.IFF2 = c.Iff1 ? 1 : 0;
                m.Ints.EIDelay = c.EIDelay;
                m.Run.DisableIRQ = c.DisableIRQ;
                EXPECT_EQ(RequestTaken(m.Ints, c.DisableIRQ), c.Taken);
                EXPECT_EQ(RequestWaits(m.Ints), c.Wakes);
            });
            switch (c.Taken) {
                case Nmi: EXPECT_EQ(m.Cpu.RegPC, 0x0066); break;
                case Maskable: EXPECT_EQ(m.Cpu.RegPC, 0x0038); break;
                case None: EXPECT_EQ(m.Cpu.RegPC, halted && !c.Wakes ? 0x0101 : 0x0102); break;
            }
            if (c.Taken != None) {
                EXPECT_EQ(StackTop(), 0x0102);
            }
            EXPECT_FALSE(m.Ints.EIDelay);
        }
    }
    m.Run.DisableIRQ = false;
}

// ---- breakpoints and single steps

TEST_P(RunLoopTest, ABreakpointArmedWhileRunningStopsBeforeTheInstruction) {
    Load(0x0100, {0x00, 0x00, 0x00, 0x3E, 0x42});
    m.Run.SetYieldPeriod(2);
    host.OnYield = [&] {
        if (m.Run.BreakPointsEnabled) return;
        m.Points.BreakPoint[2] = {0x0103, true};  // the breakpoint editor
        m.Run.BreakPointsEnabled = AnyBreakPointEnabled(m.Points);
        SetDebugChecks();
    };
    Run(4);
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(m.Cpu.RegPC, 0x0103);
    EXPECT_EQ(m.Cpu.RegA, 0xFF);  // LD A,42h not executed
    EXPECT_EQ(host.StatusText(), "Break BP2 @ 0/0103");
    EXPECT_EQ(m.Run.Button, RunButton::Cont);
    EXPECT_EQ(host.StopRefreshes, (std::vector<RunButton>{RunButton::Cont}));
    EXPECT_EQ(host.Yields, 5);  // the loop's in passes 2 and 4, around the refresh, the stopped pass's own
    EXPECT_EQ(m.Run.InstructionCounter, 4u);

    // "Cont": the instruction at the breakpoint runs without stopping again.
    m.Run.SkipBreakOnce = true;
    m.Run.Running = true;
    Run(1);
    EXPECT_TRUE(m.Run.Running);
    EXPECT_EQ(m.Cpu.RegA, 0x42);
    EXPECT_FALSE(m.Run.SkipBreakOnce);
}

TEST_F(FullPassTest, BreakpointChoiceAndBankOfTheStatus) {
    m.Points.BreakPoint[0] = {0x0100, false};  // disabled: never stops
    m.Points.BreakPoint[1] = {0x0100, true};
    m.Points.BreakPoint[3] = {0x0100, true};
    m.Run.BreakPointsEnabled = true;
    SetDebugChecks();
    m.Mem.SetLowerBank(2);
    m.Cpu.RegPC = 0x0100;
    Run(1);
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(host.StatusText(), "Break BP1 @ 2/0100");

    m.Mem.SetBankingMode(1);
    m.Mem.SetBankSelect(0x10);
    m.Run.Running = true;
    Run(1);
    EXPECT_EQ(host.StatusText(), "Break BP1 @ 4/0100");
}

TEST_P(RunLoopTest, BreakpointsAreTestedOnlyWithDebugChecks) {
    m.Points.BreakPoint[0] = {0x0001, true};
    m.Run.BreakPointsEnabled = true;
    m.Run.DebugChecks = false;
    Run(3);
    EXPECT_TRUE(m.Run.Running);
    EXPECT_EQ(m.Cpu.RegPC, 3);
}

TEST_F(FullPassTest, ALoopBackToTheBreakpointStopsOnTheNextVisit) {
    m.Points.BreakPoint[0] = {0x0100, true};
    m.Run.BreakPointsEnabled = true;
    SetDebugChecks();
    m.Run.SkipBreakOnce = true;
    Load(0x0100, {0x18, 0xFE});  // JR $
    Run(5);
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(m.Run.InstructionCounter, 2u);
    EXPECT_EQ(host.StatusText(), "Break BP0 @ 0/0100");
}

TEST_F(FullPassTest, SingleStepRunsStepCountInstructions) {
    for (const int32_t count : {1, 5}) {
        m.Cpu.RegPC = 0x0100;
        m.Run.SingleStep = true;
        SetDebugChecks();
        m.Run.Button = RunButton::Step;
        m.Run.StepCount = count;
        m.Run.StepCounter = m.Run.StepCount;
        m.Run.Running = true;
        host.StopRefreshes.clear();
        Run(count);
        EXPECT_FALSE(m.Run.Running) << count;
        EXPECT_EQ(m.Cpu.RegPC, 0x0100 + count);
        EXPECT_EQ(host.StatusText(), "Stopped @ 0/" + std::string(count == 1 ? "0101" : "0105"));
        EXPECT_EQ(m.Run.Button, RunButton::Step);
        EXPECT_EQ(host.StopRefreshes, (std::vector<RunButton>{RunButton::Step}));
    }
}

TEST_F(FullPassTest, SingleStepHandsEachCountToTheTraceWindow) {
    m.Run.SingleStep = true;
    m.Run.TraceOn = true;
    SetDebugChecks();
    m.Run.StepCounter = 3;
    Run(3);
    EXPECT_EQ(debugger.StepCounters, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(QueueCount(m.Trace.TraceQueue), 3u);
}

TEST_P(RunLoopTest, AStopDuringTheYieldsSkipsTheInstruction) {
    for (const bool debugChecks : {true, false}) {
        m.Run.Running = true;
        m.Run.DebugChecks = debugChecks;
        m.Run.SetYieldPeriod(1);
        host.StopRefreshes.clear();
        host.OnYield = [&] { m.Run.Running = false; };
        const uint16_t pc = m.Cpu.RegPC;
        Run(1);
        EXPECT_EQ(m.Cpu.RegPC, pc) << debugChecks;
        EXPECT_EQ(host.StopRefreshes.size(), debugChecks ? 1u : 0u);
        host.OnYield = nullptr;
    }
}

TEST_P(RunLoopTest, AVectorReadThatHitsADataPointStopsAfterTheInterrupt) {
    EnableInterrupts();
    m.Cpu.InterruptMode = 2;
    m.Cpu.RegI = 0x80;
    m.Mem.At(0x8010, 0) = 0x34;
    m.Mem.At(0x8011, 0) = 0x12;
    m.Cpu.RegSP = 0x7000;
    Load(0x0100, {0x00, 0x00});
    RunWithEventInSecondPass([&] {
        m.Points.DataPoint[0] = {0x8010, false, true, false, false, 0, 0};  // the breakpoint editor
        m.Run.DataPointsEnabled = true;
        SetDebugChecks();
        RequestMaskable(0x10);
    });
    EXPECT_EQ(m.Cpu.RegPC, 0x1234);
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(host.StatusText(), "Read 8010=1234 PC=0/0102");
    EXPECT_EQ(host.StopRefreshes, (std::vector<RunButton>{RunButton::Cont}));
}

// ---- a request raised in the pass that repeats a halt

// The halts of both processors, each after an EI at 0100h and followed by LD A,42h and
// JP $; the maskable handler at 0038h is EI; RET, the NMI's at 0066h RET.
struct HaltKind {
    const char* Name;
    int16_t Processor;
    std::vector<uint8_t> Bytes;
};
const HaltKind kHalts[] = {
    {"Z80 HALT", InstructionSetZ80, {0x76}},
    {"Z180 SLP", InstructionSetZ80, {0xED, 0x76}},
    {"8080 HLT", InstructionSet8080, {0x76}},
};
constexpr uint16_t kHaltAt = 0x0101;
constexpr int kTimer = 2;  // its stub is 3

// Raises a request on its n-th tick, as the WD179x raises INTRQ.
class RaisingDiskClock final : public DiskClock {
public:
    void WDTick(int32_t) override {
        if (++ticks_ == At && Raise) Raise();
    }
    int At = 0;
    std::function<void()> Raise;

private:
    int ticks_ = 0;
};

// A machine for one case: the program placed, the halt's kind selected, running.
class HaltCase {
public:
    explicit HaltCase(const HaltKind& halt) : m(host), after(static_cast<uint16_t>(kHaltAt + halt.Bytes.size())) {
        m.AttachPanel(&host);
        m.AttachDiskClock(&clock);
        ClearRegisters(m.Cpu);
        ResetCPU(m);
        ResetInterrupts(m.Ints);
        InitTsTimers(m);
        m.InstructionSet = halt.Processor;
        m.Run.SetYieldPeriod(65536);
        m.Run.Running = true;
        m.Cpu.RegSP = 0x8000;
        uint16_t a = 0x0100;
        m.Mem.At(a++, 0) = 0xFB;
        for (const uint8_t b : halt.Bytes) m.Mem.At(a++, 0) = b;
        for (const uint8_t b : {0x3E, 0x42, 0xC3, 0x00, 0x00}) m.Mem.At(a++, 0) = b;
        m.Mem.At(static_cast<uint16_t>(after + 3), 0) = static_cast<uint8_t>(after + 2);
        m.Mem.At(static_cast<uint16_t>(after + 4), 0) = static_cast<uint8_t>((after + 2) >> 8);
        m.Mem.At(0x0038, 0) = 0xFB;
        m.Mem.At(0x0039, 0) = 0xC9;
        m.Mem.At(0x0066, 0) = 0xC9;
        m.Ints.InterruptStubs[0].Vector = 0x66;
        m.Cpu.RegPC = 0x0100;
    }
    ~HaltCase() {
        m.AttachPanel(nullptr);
        m.AttachDiskClock(nullptr);
    }
    // A maskable stub, enabled, RST 38h on the bus, acknowledged by dropping its request.
    void MaskableStub(int stub) {
        m.Ints.SetEnabled(stub, true);
        m.Ints.InterruptStubs[stub].Vector = 0xFF;
        m.Ints.SetAckMode(stub, AckDuringIntAck);
    }
    // Timer 2 counting 10 microseconds of T-states once: ten passes of the halt.
    void StartTimer(int16_t stub) {
        m.Timers.TsTimers[kTimer].InterruptStub = stub;
        m.Timers.TsTimers[kTimer].Interval = 10;
        SetTsTimer(m, kTimer, true, true, true, AckDuringIntAck, false, true);
    }
    // Passes (one at a time, through the driver) until PC is at `pc`; the passes run.
    int RunUntil(uint16_t pc, bool whileRunning, int most = 200) {
        int passes = 0;
        while (m.Cpu.RegPC != pc && passes < most) {
            if (whileRunning) {
                RunWhileRunning(m, 1);
            } else {
                RunPass(m);
            }
            ++passes;
        }
        return passes;
    }
    uint16_t StackTop() const { return MakeWord(m.Mem.At(m.Cpu.RegSP + 1, 0), m.Mem.At(m.Cpu.RegSP, 0)); }

    FakePlatform host;
    RaisingDiskClock clock;
    Machine m;
    const uint16_t after;  // the address after the halt
};

// Each source raises its request after the halt's own wake test, in a pass that repeats the
// halt: the interrupt pushes the address after the halt, and the handler's return goes on
// there, in fast and slow mode, one RunPass or RunWhileRunning at a time.
TEST(HaltWakeTest, ARequestRaisedInThePassThatRepeatsAHaltReturnsPastIt) {
    enum class Source { Timer, FloppyClock, TimerToNmi, NmiInTheHaltsYield };
    const struct {
        const char* Name;
        Source From;
        uint16_t Handler;
        bool Slow;
    } sources[] = {
        {"a T-state timer", Source::Timer, 0x0038, true},
        {"the floppy controller's clock", Source::FloppyClock, 0x0038, true},
        {"a T-state timer wired to the NMI", Source::TimerToNmi, 0x0066, false},
        {"the NMI button in the halt's own yield", Source::NmiInTheHaltsYield, 0x0066, false},
    };
    for (const HaltKind& halt : kHalts) {
        for (const auto& source : sources) {
            for (const bool whileRunning : {false, true}) {
                SCOPED_TRACE(std::string(halt.Name) + ", " + source.Name + (whileRunning ? ", RunWhileRunning" : ", RunPass"));
                HaltCase c(halt);
                Machine& m = c.m;
                m.Run.FastMode = !source.Slow;
                switch (source.From) {
                    case Source::Timer:
                        c.MaskableStub(3);
                        c.StartTimer(3);
                        break;
                    case Source::FloppyClock:
                        c.MaskableStub(16);
                        m.Run.WDTicking = true;
                        c.clock.At = 6;
                        c.clock.Raise = [&] { SetInterruptRequest(m.Ints, 16, true); };
                        break;
                    case Source::TimerToNmi: c.StartTimer(0); break;
                    case Source::NmiInTheHaltsYield:
                        m.Run.HaltFactor = 0;  // every pass of the halt yields; the loop does not
                        c.host.OnYield = [&] {
                            if (c.host.Yields == 4) m.Ints.SetPending(0, true);
                        };
                        break;
                }
                const int passes = c.RunUntil(source.Handler, whileRunning);
                ASSERT_EQ(m.Cpu.RegPC, source.Handler);
                EXPECT_GT(passes, 4);  // the halt repeated before the request came
                EXPECT_EQ(m.Cpu.RegSP, 0x7FFE);
                EXPECT_EQ(c.StackTop(), c.after);
                if (source.Slow) {
                    EXPECT_EQ(c.host.StatusText(), "Running");
                }

                c.RunUntil(static_cast<uint16_t>(c.after + 2), whileRunning, 5);
                EXPECT_EQ(m.Cpu.RegPC, c.after + 2);
                EXPECT_EQ(m.Cpu.RegA, 0x42);
                EXPECT_EQ(m.Cpu.RegSP, 0x8000);
            }
        }
    }
}

// With the interrupt switch on, the request raised after the halt's wake test is not taken:
// the halt wakes in the next pass and the processor goes on after it.
TEST(HaltWakeTest, WithDisableIRQTheProcessorGoesOnAfterTheHalt) {
    for (const HaltKind& halt : kHalts) {
        SCOPED_TRACE(halt.Name);
        HaltCase c(halt);
        Machine& m = c.m;
        m.Run.DisableIRQ = true;
        c.MaskableStub(3);
        c.StartTimer(3);
        c.RunUntil(static_cast<uint16_t>(c.after + 2), false);
        EXPECT_EQ(m.Cpu.RegPC, c.after + 2);
        EXPECT_EQ(m.Cpu.RegA, 0x42);
        EXPECT_EQ(m.Cpu.RegSP, 0x8000);
        EXPECT_TRUE(m.Ints.InterruptStubs[3].Pending());
    }
}

std::string DriverName(const ::testing::TestParamInfo<Driver>& info) {
    return info.param == Driver::RunPass ? "RunPass" : "RunWhileRunning";
}

INSTANTIATE_TEST_SUITE_P(Drivers, RunLoopTest, ::testing::Values(Driver::RunPass, Driver::RunWhileRunning),
                         DriverName);
INSTANTIATE_TEST_SUITE_P(Drivers, InterruptAcceptanceTest,
                         ::testing::Values(Driver::RunPass, Driver::RunWhileRunning), DriverName);
INSTANTIATE_TEST_SUITE_P(Drivers, ThrottleChangeTest, ::testing::Values(Driver::RunPass, Driver::RunWhileRunning),
                         DriverName);

}  // namespace
}  // namespace navo::testing

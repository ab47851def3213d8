// HALT: the processor stays on the instruction, one pass per call, until a maskable request
// with IFF1 = 1 or an NMI request wakes it; the status line in slow mode; the yields under
// the halt factor; and how the run loop takes the interrupt that ends a HALT.

#include <gtest/gtest.h>

#include "core/interrupts.h"
#include "z80_test_support.h"

namespace navo::testing {
namespace {

class HaltTest : public Z80Test {
protected:
    // Stub 5 requesting, enabled.
    void RaiseMaskable() {
        m.Ints.SetEnabled(5, true);
        m.Ints.InterruptStubs[5].Vector = 0xCF;
        SetInterruptRequest(m.Ints, 5, true);
    }
};

TEST_F(HaltTest, WithoutAWakingRequestItRepeats) {
    m.Run.FastMode = false;
    Load(0x0100, {0x76});
    m.Cpu.RegR = 0;
    for (int pass = 1; pass <= 3; ++pass) {
        EXPECT_EQ(Step(), 4);
        EXPECT_EQ(m.Cpu.RegPC, 0x0100);
        EXPECT_EQ(m.Cpu.RegR, pass);
    }
    EXPECT_EQ(host.StatusText(), "Halted @ 0/0101");
    EXPECT_EQ(host.StatusHistory.size(), 3u);  // set again on every pass

    m.Mem.SetLowerBank(3);  // the bank shown is that of the address after the HALT
    m.Mem.At(0x0100, 3) = 0x76;
    Step();
    EXPECT_EQ(host.StatusText(), "Halted @ 3/0101");
}

TEST_F(HaltTest, FastModeLeavesTheStatusAlone) {
    host.SetStatusText("before");
    Load(0x0100, {0x76});
    Step();
    RaiseMaskable();
    m.Ints.IFF1 = 1;
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x0101);
    EXPECT_EQ(host.StatusText(), "before");
    EXPECT_EQ(host.StatusHistory.size(), 1u);
}

TEST_F(HaltTest, WakeRules) {
    struct Case {
        const char* What;
        bool Maskable;
        uint8_t Iff1;
        bool Nmi;
        bool Wakes;
    };
    const Case cases[] = {
        {"nothing pending", false, 1, false, false},
        {"maskable request, IFF1 = 1", true, 1, false, true},
        {"maskable request, IFF1 = 0", true, 0, false, false},
        {"NMI request, IFF1 = 0", false, 0, true, true},
    };
    for (const Case& c : cases) {
        ResetInterrupts(m.Ints);
        if (c.Maskable) RaiseMaskable();
        m.Ints.IFF1 = c.Iff1;
        m.Ints.SetPending(0, c.Nmi);
        m.Run.FastMode = false;
        Load(0x0100, {0x76});
        Step();
        EXPECT_EQ(m.Cpu.RegPC, c.Wakes ? 0x0101 : 0x0100) << c.What;
        EXPECT_EQ(host.StatusText(), c.Wakes ? "Running" : "Halted @ 0/0101") << c.What;
    }
}

TEST_F(HaltTest, YieldsEveryHaltFactorPlusOnePasses) {
    for (const uint32_t factor : {0u, 3u, 255u}) {
        m.Run.HaltFactor = factor;
        m.HaltCounter = 0;
        host.Yields = 0;
        Load(0x0100, {0x76});
        for (int i = 0; i < 512; ++i) Step();
        EXPECT_EQ(host.Yields, static_cast<int>(512 / (factor + 1))) << "halt factor " << factor;
    }
    // SLP counts the same counter.
    m.Run.HaltFactor = 1;
    m.HaltCounter = 0;
    host.Yields = 0;
    Load(0x0100, {0xED, 0x76});
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(host.Yields, 5);
}

TEST_F(HaltTest, ARequestRaisedByAWindowEventEndsTheHaltAndTheLoopPushesTheNextAddress) {
    m.Run.SetYieldPeriod(1);  // the loop yields before every instruction
    m.Run.Running = true;
    m.Ints.IFF1 = 1;
    m.Cpu.RegSP = 0x8000;
    Load(0x0100, {0x76});
    int yields = 0;
    host.OnYield = [&] {
        if (++yields == 3) RaiseMaskable();
    };
    RunPass(m);
    RunPass(m);
    EXPECT_EQ(m.Cpu.RegPC, 0x0100);
    RunPass(m);  // raised in this pass's yield: the HALT wakes and the loop takes it
    EXPECT_EQ(m.Cpu.RegPC, 0x0008);  // RST 08h on the bus in mode 0
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x01);
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0x01);
}

TEST_F(HaltTest, ARequestRaisedDuringTheHaltsOwnYieldReturnsBehindTheHalt) {
    m.Run.HaltFactor = 0;  // every HALT pass yields
    m.Run.Running = true;
    m.Ints.IFF1 = 1;
    m.Cpu.RegSP = 0x8000;
    m.Cpu.InterruptMode = 1;
    Load(0x0100, {0x76});
    host.OnYield = [&] { RaiseMaskable(); };
    RunPass(m);  // the HALT's yield raises the request: the loop takes it in this pass
    EXPECT_EQ(m.Cpu.RegPC, 0x0038);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x01);  // the address after the HALT is pushed
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0x01);
}

TEST_F(HaltTest, EiThenHaltWithARequestAlreadyPending) {
    m.Run.Running = true;
    m.Cpu.RegSP = 0x8000;
    m.Cpu.InterruptMode = 1;
    RaiseMaskable();
    Load(0x0100, {0xFB, 0x76});
    RunPass(m);  // EI: the delay holds the request back
    EXPECT_EQ(m.Cpu.RegPC, 0x0101);
    RunPass(m);  // HALT wakes at once; the loop takes the interrupt after it
    EXPECT_EQ(m.Cpu.RegPC, 0x0038);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x02);
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0x01);
}

TEST_F(HaltTest, WithInterruptsSwitchedOffTheHaltEndsAndExecutionContinues) {
    m.Run.Running = true;
    m.Run.DisableIRQ = true;
    m.Ints.IFF1 = 1;
    m.Cpu.RegSP = 0x8000;
    RaiseMaskable();
    Load(0x0100, {0x76, 0x3E, 0x42});
    RunPass(m);
    EXPECT_EQ(m.Cpu.RegPC, 0x0101);
    EXPECT_EQ(m.Cpu.RegSP, 0x8000);
    RunPass(m);
    EXPECT_EQ(m.Cpu.RegA, 0x42);
    EXPECT_TRUE(m.Ints.InterruptStubs[5].Pending());
}

}  // namespace
}  // namespace navo::testing

// What the 8080/8085 instructions do: moves and pairs, the stack, branches, the rotates
// and carry instructions, the undefined opcodes, RIM and SIM with the serial lines, HLT
// with its status text and yields, and EI and interrupts through the run loop.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/cpu_access.h"
#include "core/run_loop.h"
#include "testkit/machine_fixture.h"

namespace navo {
namespace {

class I8080Test : public testing::MachineTest {
protected:
    I8080Test() { m.InstructionSet = InstructionSet8080; }

    static bool SameRegisters(const CpuState& a, const CpuState& b) {
        return a.RegA == b.RegA && a.RegF == b.RegF && a.RegB == b.RegB && a.RegC == b.RegC &&
               a.RegD == b.RegD && a.RegE == b.RegE && a.RegH == b.RegH && a.RegL == b.RegL &&
               a.RegSP == b.RegSP && a.RegR == b.RegR && a.RegIX == b.RegIX && a.RegIY == b.RegIY &&
               a.RimSimMask == b.RimSimMask && a.SodState == b.SodState;
    }
};

TEST_F(I8080Test, NopAndUndefinedOpcodesChangeOnlyPcAndTime) {
    for (uint8_t op : {0x00, 0x08, 0x10, 0x18, 0x28, 0x38, 0xCB, 0xD9, 0xDD, 0xED, 0xFD}) {
        Load(0x0200, {op, 0xC3, 0x00, 0x00});
        m.Cpu.RegR = 0x05;
        m.Cpu.SetBC(0x1234);
        const CpuState before = m.Cpu;
        const uint16_t sp = m.Cpu.RegSP;
        EXPECT_EQ(Step(), 4) << int(op);
        EXPECT_EQ(m.Cpu.RegPC, 0x0201) << int(op);
        EXPECT_EQ(m.Cpu.RegSP, sp) << int(op);
        CpuState after = m.Cpu;
        after.RegPC = before.RegPC;
        EXPECT_TRUE(SameRegisters(before, after)) << int(op);  // R does not count either
    }
}

TEST_F(I8080Test, MovOfARegisterToItselfChangesNothing) {
    for (uint8_t op : {0x40, 0x49, 0x52, 0x5B, 0x64, 0x6D, 0x7F}) {
        Load(0x0100, {op});
        m.Cpu.SetBC(0x0102);
        m.Cpu.SetDE(0x0304);
        m.Cpu.SetHL(0x0506);
        const CpuState before = m.Cpu;
        EXPECT_EQ(Step(), 4);
        CpuState after = m.Cpu;
        EXPECT_EQ(after.RegPC, 0x0101);
        after.RegPC = before.RegPC;
        EXPECT_TRUE(SameRegisters(before, after)) << int(op);
    }
}

TEST_F(I8080Test, MovesThroughMemoryAndRegisterPairs) {
    // LXI B,1234h; LXI D,9000h; LXI H,9001h; LXI SP,8000h; MVI M,5Ah; MOV A,M; STAX D;
    // LDAX D -> A; MOV E,A
    Load(0x0100, {0x01, 0x34, 0x12, 0x11, 0x00, 0x90, 0x21, 0x01, 0x90, 0x31, 0x00, 0x80,
                  0x36, 0x5A, 0x7E, 0x12, 0x1A, 0x5F});
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(m.Cpu.RegB, 0x12);
    EXPECT_EQ(m.Cpu.RegC, 0x34);
    EXPECT_EQ(m.Cpu.RegSP, 0x8000);
    EXPECT_EQ(m.Mem.At(0x9001, 0), 0x5A);
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x5A);
    EXPECT_EQ(m.Cpu.RegE, 0x5A);
}

TEST_F(I8080Test, ShldLhldXchgXthlPchlSphl) {
    m.Cpu.SetHL(0xBEEF);
    Load(0x0100, {0x22, 0xFF, 0x90,    // SHLD 90FFh: L to 90FFh, H to 9100h
                  0x21, 0x00, 0x00,    // LXI H,0
                  0x2A, 0xFF, 0x90});  // LHLD 90FFh
    Step();
    EXPECT_EQ(m.Mem.At(0x90FF, 0), 0xEF);
    EXPECT_EQ(m.Mem.At(0x9100, 0), 0xBE);
    Step();
    Step();
    EXPECT_EQ(m.Cpu.HL(), 0xBEEF);

    m.Cpu.SetDE(0x1122);
    Load(0x0200, {0xEB});  // XCHG
    Step();
    EXPECT_EQ(m.Cpu.HL(), 0x1122);
    EXPECT_EQ(m.Cpu.DE(), 0xBEEF);

    m.Cpu.RegSP = 0x8000;
    m.Mem.At(0x8000, 0) = 0x78;
    m.Mem.At(0x8001, 0) = 0x56;
    Load(0x0300, {0xE3});  // XTHL
    Step();
    EXPECT_EQ(m.Cpu.HL(), 0x5678);
    EXPECT_EQ(m.Mem.At(0x8000, 0), 0x22);
    EXPECT_EQ(m.Mem.At(0x8001, 0), 0x11);
    EXPECT_EQ(m.Cpu.RegSP, 0x8000);

    Load(0x0400, {0xF9, 0xE9});  // SPHL; PCHL
    Step();
    EXPECT_EQ(m.Cpu.RegSP, 0x5678);
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x5678);
}

TEST_F(I8080Test, PushPswAfterResetAndPopPushRoundTripOfAllFlagBits) {
    Load(0x0100, {0xF5});  // PUSH PSW
    m.Cpu.RegSP = 0x8000;
    Step();
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0xFF);  // A
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0xFF);  // F as reset leaves it

    for (uint8_t f : {0x00, 0x2A, 0xD7, 0xFF}) {
        m.Cpu.RegSP = 0x8000;
        m.Mem.At(0x8000, 0) = f;
        m.Mem.At(0x8001, 0) = 0x3C;
        Load(0x0200, {0xF1, 0xF5});  // POP PSW; PUSH PSW
        Step();
        EXPECT_EQ(m.Cpu.RegF, f);
        EXPECT_EQ(m.Cpu.RegA, 0x3C);
        Step();
        EXPECT_EQ(m.Mem.At(0x8000, 0), f);
        EXPECT_EQ(m.Mem.At(0x8001, 0), 0x3C);
    }
}

TEST_F(I8080Test, ConditionsTestTheirFlagBits) {
    struct Case {
        uint8_t op;  // JNZ, JZ, JNC, JC, JPO, JPE, JP, JM
        uint8_t takenWith, notTakenWith;
    };
    constexpr Case cases[] = {
        {0xC2, 0x00, 0x40}, {0xCA, 0x40, 0x00}, {0xD2, 0xFE, 0x01}, {0xDA, 0x01, 0xFE},
        {0xE2, 0xFB, 0x04}, {0xEA, 0x04, 0xFB}, {0xF2, 0x7F, 0x80}, {0xFA, 0x80, 0x7F},
    };
    for (const Case& k : cases) {
        Load(0x0100, {k.op, 0x00, 0x30});
        m.Cpu.RegF = k.takenWith;
        Step();
        EXPECT_EQ(m.Cpu.RegPC, 0x3000) << int(k.op);
        Load(0x0100, {k.op, 0x00, 0x30});
        m.Cpu.RegF = k.notTakenWith;
        Step();
        EXPECT_EQ(m.Cpu.RegPC, 0x0103) << int(k.op);
    }
}

TEST_F(I8080Test, CallReturnAndRestart) {
    m.Cpu.RegSP = 0x8000;
    Load(0x0100, {0xCD, 0x00, 0x20});  // CALL 2000h
    m.Mem.At(0x2000, 0) = 0xC8;        // RZ (not taken: Z clear)
    m.Mem.At(0x2001, 0) = 0xC9;        // RET
    m.Cpu.RegF = 0x00;
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x2000);
    EXPECT_EQ(m.Cpu.RegSP, 0x7FFE);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x03);
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0x01);
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x2001);
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x0103);
    EXPECT_EQ(m.Cpu.RegSP, 0x8000);

    for (int n = 0; n < 8; ++n) {
        Load(0x0400, {static_cast<uint8_t>(0xC7 | (n << 3))});
        Step();
        EXPECT_EQ(m.Cpu.RegPC, 8 * n);
        EXPECT_EQ(m.Mem.At(m.Cpu.RegSP, 0), 0x01);  // low byte of 0401h
    }
}

TEST_F(I8080Test, RotatesAndCarryInstructionsTouchOnlyCarry) {
    struct Case {
        uint8_t op, a, f, expectA, expectF;
    };
    constexpr Case cases[] = {
        {0x07, 0x80, 0xFE, 0x01, 0xFF},  // RLC: old bit 7 to C and bit 0
        {0x0F, 0x01, 0xFE, 0x80, 0xFF},  // RRC
        {0x17, 0x80, 0x00, 0x00, 0x01},  // RAL: old C into bit 0
        {0x17, 0x01, 0x01, 0x03, 0x00},
        {0x1F, 0x01, 0x00, 0x00, 0x01},  // RAR: old C into bit 7
        {0x1F, 0x02, 0xD7, 0x81, 0xD6},
        {0x2F, 0x0F, 0xD5, 0xF0, 0xD5},  // CMA: flags unchanged
        {0x37, 0x00, 0x00, 0x00, 0x01},  // STC
        {0x3F, 0x00, 0xFF, 0x00, 0xFE},  // CMC
        {0x3F, 0x00, 0x00, 0x00, 0x01},
    };
    for (const Case& k : cases) {
        Load(0x0100, {k.op});
        m.Cpu.RegA = k.a;
        m.Cpu.RegF = k.f;
        Step();
        EXPECT_EQ(m.Cpu.RegA, k.expectA) << int(k.op);
        EXPECT_EQ(m.Cpu.RegF, k.expectF) << int(k.op);
    }
}

TEST_F(I8080Test, IncrementsAndArithmeticThroughTheExecutor) {
    // MVI A,0Fh; INR A (AC); LXI H,9000h; MVI M,00h; DCR M (FFh, S P AC mark); DAD H
    Load(0x0100, {0x3E, 0x0F, 0x3C, 0x21, 0x00, 0x90, 0x36, 0x00, 0x35, 0x29});
    m.Cpu.RegF = 0x00;
    Step();
    Step();
    EXPECT_EQ(m.Cpu.RegA, 0x10);
    EXPECT_EQ(m.Cpu.RegF, 0x10);
    Step();
    Step();
    EXPECT_EQ(Step(), 11);
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0xFF);
    EXPECT_EQ(m.Cpu.RegF, 0xB4);
    Step();
    EXPECT_EQ(m.Cpu.HL(), 0x2000);
    EXPECT_EQ(m.Cpu.RegF, 0x95);  // C from the sum, mark cleared, S AC P kept
}

class RecordingPorts : public PortBus {
public:
    uint8_t InPort(uint8_t port) override {
        Ins.push_back(port);
        return 0xA5;
    }
    void OutPort(uint8_t port, uint8_t value) override { Outs.push_back({port, value}); }
    std::vector<uint8_t> Ins;
    std::vector<std::pair<uint8_t, uint8_t>> Outs;
};

TEST_F(I8080Test, InAndOutUseTheOperandAsPort) {
    RecordingPorts ports;
    m.AttachPorts(&ports);
    m.Cpu.RegA = 0x77;
    Load(0x0100, {0xD3, 0x10, 0xDB, 0x20});
    EXPECT_EQ(Step(), 11);
    EXPECT_EQ(Step(), 11);
    ASSERT_EQ(ports.Outs.size(), 1u);
    EXPECT_EQ(ports.Outs[0], std::make_pair(uint8_t{0x10}, uint8_t{0x77}));
    ASSERT_EQ(ports.Ins.size(), 1u);
    EXPECT_EQ(ports.Ins[0], 0x20);
    EXPECT_EQ(m.Cpu.RegA, 0xA5);
    m.AttachPorts(nullptr);
}

TEST_F(I8080Test, RimReadsMaskAndSid) {
    Load(0x0100, {0x20});
    Step();
    EXPECT_EQ(m.Cpu.RegA, 0x07);  // mask after reset
    m.Cpu.SidState = true;
    Load(0x0100, {0x20});
    Step();
    EXPECT_EQ(m.Cpu.RegA, 0x87);
}

TEST_F(I8080Test, SimStoresMaskAndDrivesSodOnlyWithBit6) {
    auto sim = [&](uint8_t a) {
        m.Cpu.RegA = a;
        Load(0x0100, {0x30});
        Step();
    };
    sim(0xC0);  // enable + SOD high
    EXPECT_TRUE(m.Cpu.SodState);
    EXPECT_TRUE(host.SodLamp());
    EXPECT_EQ(m.Cpu.RimSimMask, 0x00);

    sim(0x40);  // enable + SOD low
    EXPECT_FALSE(m.Cpu.SodState);
    EXPECT_FALSE(host.SodLamp());

    sim(0x80);  // SOD bit without the enable: nothing changes
    EXPECT_FALSE(m.Cpu.SodState);
    EXPECT_FALSE(host.SodLamp());

    sim(0x05);
    Load(0x0100, {0x20});
    Step();
    EXPECT_EQ(m.Cpu.RegA, 0x05);

    sim(0xFF);  // mask keeps only bits 0-3, whatever bit 3 holds
    EXPECT_EQ(m.Cpu.RimSimMask, 0x0F);
    EXPECT_TRUE(host.SodLamp());
}

TEST_F(I8080Test, HltStaysOnItsOpcodeAndShowsTheStatusInSlowMode) {
    m.Run.FastMode = false;
    m.Ints.IFF1 = 0;
    Load(0x0100, {0x76});
    EXPECT_EQ(Step(), 4);
    EXPECT_EQ(m.Cpu.RegPC, 0x0100);
    EXPECT_EQ(host.StatusText(), "Halted @ 0/0101");

    // In fast mode the status line is left alone.
    m.Run.FastMode = true;
    host.SetStatusText("x");
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x0100);
    EXPECT_EQ(host.StatusText(), "x");
}

TEST_F(I8080Test, HltWakesOnAnEnabledRequestOrAnNmi) {
    m.Run.FastMode = false;
    m.Ints.IFF1 = 1;
    m.Ints.InterruptStubs[3].Vector = 0xD7;
    SetInterruptEnable(m.Ints, 3, true);
    SetInterruptRequest(m.Ints, 3, true);
    Load(0x0100, {0x76});
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x0101);
    EXPECT_EQ(host.StatusText(), "Running");

    // With IFF1 = 0 the maskable request does not wake it; an NMI request does.
    m.Ints.IFF1 = 0;
    Load(0x0100, {0x76});
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x0100);
    m.Ints.SetPending(0, true);
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x0101);
}

TEST_F(I8080Test, HltYieldsEveryHaltFactorPlusOnePasses) {
    Load(0x0100, {0x76});
    m.Run.HaltFactor = 0;
    m.HaltCounter = 0;
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(host.Yields, 10);

    host.Yields = 0;
    m.Run.HaltFactor = 255;
    m.HaltCounter = 0;
    for (int i = 0; i < 512; ++i) Step();
    EXPECT_EQ(host.Yields, 2);
}

TEST_F(I8080Test, HaltedProcessorTakesTheInterruptThroughTheRunLoop) {
    // EI; HLT at 0100h; the stub's vector is RST 1 (CFh), taken in mode 0.
    Load(0x0100, {0xFB, 0x76});
    m.Cpu.RegSP = 0x8000;
    m.Ints.InterruptStubs[5].Vector = 0xCF;
    SetInterruptEnable(m.Ints, 5, true);
    m.Run.Running = true;
    RunPass(m);  // EI
    RunPass(m);  // HLT, nothing pending
    RunPass(m);
    EXPECT_EQ(m.Cpu.RegPC, 0x0101);  // back on the HLT opcode
    SetInterruptRequest(m.Ints, 5, true);
    RunPass(m);  // HLT wakes, the loop accepts
    EXPECT_EQ(m.Cpu.RegPC, 0x0008);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x02);  // the address after the HLT
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0x01);
    EXPECT_EQ(m.Ints.IFF1, 0);
}

TEST_F(I8080Test, EiLetsOneMoreInstructionRunBeforeAnInterrupt) {
    Load(0x0100, {0xFB, 0x00, 0x00});  // EI; NOP; NOP
    m.Cpu.RegSP = 0x8000;
    m.Ints.InterruptStubs[5].Vector = 0xFF;
    SetInterruptEnable(m.Ints, 5, true);
    SetInterruptRequest(m.Ints, 5, true);
    m.Run.Running = true;
    RunPass(m);
    EXPECT_EQ(m.Cpu.RegPC, 0x0101);
    EXPECT_EQ(m.Ints.IFF1, 1);
    RunPass(m);
    EXPECT_EQ(m.Cpu.RegPC, 0x0038);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x02);

    Load(0x0200, {0xF3});  // DI
    m.Ints.IFF1 = 1;
    m.Ints.IFF2 = 1;
    m.Ints.EIDelay = true;
    Step();
    EXPECT_EQ(m.Ints.IFF1, 0);
    EXPECT_EQ(m.Ints.IFF2, 0);
    EXPECT_TRUE(m.Ints.EIDelay);
}

TEST_F(I8080Test, RunningFreelyTakesARequestRaisedDuringAYield) {
    // EI; JMP 0101h (a tight loop) on the run loop's quiet path; a window event raises
    // the request in the first yield, which comes on the third pass.
    Load(0x0100, {0xFB, 0xC3, 0x01, 0x01});
    m.Cpu.RegSP = 0x8000;
    m.Run.SetYieldPeriod(3);
    m.Ints.InterruptStubs[5].Vector = 0xD7;  // RST 2
    SetInterruptEnable(m.Ints, 5, true);
    host.OnYield = [&] { SetInterruptRequest(m.Ints, 5, true); };
    m.Run.Running = true;
    EXPECT_EQ(RunWhileRunning(m, 3), 3u);
    EXPECT_EQ(m.Cpu.RegPC, 0x0010);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x01);  // the loop's own address
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0x01);
    EXPECT_EQ(m.Run.InstructionCounter, 3u);
}

TEST_F(I8080Test, DataPointsSeeMemoryOperandsButNotFetches) {
    m.Points.DataPoint[0] = {0x9000, false, true, false, false, 0, 0};
    m.Run.DataPointsEnabled = true;
    m.Run.Running = true;
    Load(0x0100, {0x21, 0x00, 0x90});  // LXI H,9000h: operand bytes are fetches
    Step();
    EXPECT_TRUE(m.Run.Running);
    Load(0x0103, {0x7E});  // MOV A,M
    Step();
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(host.StatusText().rfind("Read 9000=", 0), 0u) << host.StatusText();
}

}  // namespace
}  // namespace navo

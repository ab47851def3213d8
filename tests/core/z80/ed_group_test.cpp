// Behaviour of the ED group: port C input and output, 16-bit ADC/SBC, NEG, the I and R
// loads, RRD/RLD, the block instructions one step per call, RETI/RETN with the interrupt
// stubs, undefined second bytes, and the Z180 extensions (IN0, OUT0, TST, TSTIO, MLT, SLP,
// OTIM, OTDM, OTIMR, OTDMR).

#include <gtest/gtest.h>

#include "core/interrupts.h"
#include "z80_test_support.h"

namespace navo::testing {
namespace {

using EDGroupTest = Z80Test;

// Such a pair costs its two opcode fetches, 8 T-states, and moves PC by 2; the rest of the checked
// state must stay as it was.
TEST_F(EDGroupTest, UndefinedSecondBytesDoNothing) {
    for (const uint8_t op : {0x54, 0x66, 0x7F, 0x4E, 0x77, 0xC0, 0xFF}) {
        m.Cpu.SetAF(0x1234), m.Cpu.SetBC(0x5678), m.Cpu.SetDE(0x9ABC), m.Cpu.SetHL(0xDEF0);
        m.Cpu.RegSP = 0x8000;
        // Mode 2 makes a byte wrongly taken for IM 0 or IM 1 show, as the nonzero A does for NEG.
        m.Cpu.InterruptMode = 2;
        // Copied after the seeding and before the step. PC is not compared with this copy but with
        // its number.
        const CpuState before = m.Cpu;
        Load(0x0100, {0xED, op});
        EXPECT_EQ(Step(), 8);
        EXPECT_EQ(m.Cpu.RegPC, 0x0102);
        EXPECT_EQ(m.Cpu.AF(), before.AF());
        EXPECT_EQ(m.Cpu.BC(), before.BC());
        EXPECT_EQ(m.Cpu.DE(), before.DE());
        EXPECT_EQ(m.Cpu.HL(), before.HL());
        EXPECT_EQ(m.Cpu.RegSP, before.RegSP);
        EXPECT_EQ(m.Cpu.InterruptMode, 2);
        EXPECT_TRUE(ports.Inputs.empty());
        EXPECT_TRUE(ports.Outputs.empty());
    }
}

// The byte 80h gives S and, with a single bit set, no P/V; the seeded H, N and Z must go while C
// stays.
TEST_F(EDGroupTest, InputThroughCSetsParityFlagsAndKeepsCarry) {
    ports.InValue[0x34] = 0x80;
    m.Cpu.SetBC(0x1234);  // the port is C alone
    m.Cpu.RegF = FlagC | FlagH | FlagN | FlagZ;
    Load(0x0100, {0xED, 0x50});  // IN D,(C)
    EXPECT_EQ(Step(), 12);
    EXPECT_EQ(m.Cpu.RegD, 0x80);
    ASSERT_EQ(ports.Inputs.size(), 1u);
    EXPECT_EQ(ports.Inputs[0], 0x34);
    EXPECT_EQ(m.Cpu.RegF, FlagS | FlagC);

    // The flags of a zero byte would be Z and P/V with C kept. F being 00 shows that the byte
    // itself was loaded.
    ports.InValue[0x34] = 0x00;
    m.Cpu.RegF = 0xFF;
    Load(0x0100, {0xED, 0x70});  // IN F,(C): F loaded whole
    EXPECT_EQ(Step(), 11);
    EXPECT_EQ(m.Cpu.RegF, 0x00);

    ports.InValue[0x56] = 0x00;
    m.Cpu.RegF = 0xFF;
    Load(0x0100, {0xED, 0x30, 0x56});  // IN0 (n): the same with port n
    EXPECT_EQ(Step(), 14);
    EXPECT_EQ(m.Cpu.RegF, 0x00);
    EXPECT_EQ(ports.Inputs.back(), 0x56);

    // F was left 00 by the step before, so there is no carry to keep; 03h has two bits set and
    // gives P/V alone.
    ports.InValue[0x57] = 0x03;
    Load(0x0100, {0xED, 0x38, 0x57});  // IN0 A,(n)
    Step();
    EXPECT_EQ(m.Cpu.RegA, 0x03);
    EXPECT_EQ(m.Cpu.RegF, FlagPV);
}

// Four instructions run from one load and three of them write. B is 12h and must not reach the
// port number.
TEST_F(EDGroupTest, OutputThroughCAndToPortN) {
    m.Cpu.SetBC(0x12A0);
    m.Cpu.RegE = 0x5E;
    Load(0x0100, {0xED, 0x59, 0xED, 0x71, 0xED, 0x19, 0x77, 0xED, 0x31, 0x78});
    EXPECT_EQ(Step(), 12);  // OUT (C),E
    EXPECT_EQ(Step(), 11);  // OUT (C),0
    EXPECT_EQ(Step(), 14);  // OUT0 (77h),E
    EXPECT_EQ(Step(), 11);  // ED 31 n: nothing written
    // The indexing below needs three entries, and a fourth would mean that ED 31 wrote.
    ASSERT_EQ(ports.Outputs.size(), 3u);
    EXPECT_EQ(ports.Outputs[0].Port, 0xA0);
    EXPECT_EQ(ports.Outputs[0].Value, 0x5E);
    EXPECT_EQ(ports.Outputs[1].Port, 0xA0);
    EXPECT_EQ(ports.Outputs[1].Value, 0x00);
    EXPECT_EQ(ports.Outputs[2].Port, 0x77);
    EXPECT_EQ(ports.Outputs[2].Value, 0x5E);
    // 2 + 2 + 3 + 3 bytes: ED 31 takes its operand byte although it outputs nothing, otherwise 78h
    // would run as an instruction.
    EXPECT_EQ(m.Cpu.RegPC, 0x010A);
}

// The carry going in is part of the sum, so P/V and C have to come from all three terms together
// and not from the two operands alone.
TEST_F(EDGroupTest, SixteenBitAddAndSubtractWithCarry) {
    struct Case {
        uint8_t Op;
        uint16_t Hl, Operand;
        uint8_t F;
        uint16_t Result;
        uint8_t FOut;
    };
    // 7FFFh - FFFFh is 32767 + 1, which overflows, but the borrow brings it back to 32767, so P/V
    // is clear while C is set. In the same way 8000h + FFFFh + 1 is -32768 - 1 + 1 and stays in
    // range. Bits 20h and 08h come back as they went in.
    const Case cases[] = {
        {0x42, 0x0000, 0x0000, FlagC, 0xFFFF, FlagS | FlagN | FlagC},  // SBC HL,BC
        {0x42, 0x0000, 0x0000, FlagC | FlagH | 0x28, 0xFFFF, FlagS | FlagN | FlagC | FlagH | 0x28},
        {0x42, 0x8000, 0x0001, 0x00, 0x7FFF, FlagN | FlagPV},
        {0x42, 0x1234, 0x1233, FlagC, 0x0000, FlagZ | FlagN},
        {0x42, 0x8000, 0x0000, FlagC, 0x7FFF, FlagN | FlagPV},  // the carry in overflows
        {0x42, 0x7FFF, 0xFFFF, FlagC, 0x7FFF, FlagN | FlagC},   // ... or keeps it in range
        {0x4A, 0x7FFF, 0x0001, 0x00, 0x8000, FlagS | FlagPV},  // ADC HL,BC
        {0x4A, 0xFFFF, 0x0000, FlagC | FlagN, 0x0000, FlagZ | FlagC},
        {0x4A, 0x8000, 0x8000, 0x00, 0x0000, FlagZ | FlagPV | FlagC},
        {0x4A, 0x7FFF, 0x0000, FlagC, 0x8000, FlagS | FlagPV},  // the carry in overflows
        {0x4A, 0x8000, 0xFFFF, FlagC, 0x8000, FlagS | FlagC},   // ... or keeps it in range
    };
    for (const Case& c : cases) {
        m.Cpu.SetHL(c.Hl);
        m.Cpu.SetBC(c.Operand);
        m.Cpu.RegF = c.F;
        Load(0x0100, {0xED, c.Op});
        EXPECT_EQ(Step(), 15);
        EXPECT_EQ(m.Cpu.HL(), c.Result) << std::hex << int(c.Op) << " " << c.Hl << " " << c.Operand;
        EXPECT_EQ(m.Cpu.RegF, c.FOut) << std::hex << int(c.Op) << " " << c.Hl << " " << c.Operand;
    }
    // BC still holds FFFFh from the last row, so using it in place of SP would leave 1000h and not
    // 0.
    m.Cpu.SetHL(0x1000);
    m.Cpu.RegSP = 0x0FFF;
    m.Cpu.RegF = FlagC;
    Load(0x0100, {0xED, 0x72});  // SBC HL,SP
    Step();
    EXPECT_EQ(m.Cpu.HL(), 0x0000);
}

// NEG is 0 - A with the flags of a subtraction. 80h has no positive counterpart in a signed byte,
// so it stays 80h and sets P/V. C is clear only for A = 0, and H only when the low digit is 0, as
// in 10h.
TEST_F(EDGroupTest, Negate) {
    struct Case {
        uint8_t A, AOut, FOut;
    };
    const Case cases[] = {
        {0x80, 0x80, FlagS | FlagPV | FlagC | FlagN},
        {0x00, 0x00, FlagZ | FlagN},
        {0x01, 0xFF, FlagS | FlagH | FlagC | FlagN},
        {0x10, 0xF0, FlagS | FlagC | FlagN},
    };
    for (const Case& c : cases) {
        m.Cpu.RegA = c.A;
        // H is set beforehand so that the rows without a borrow from the low digit show it being
        // cleared.
        m.Cpu.RegF = FlagH;
        Load(0x0100, {0xED, 0x44});
        Step();
        EXPECT_EQ(m.Cpu.RegA, c.AOut);
        EXPECT_EQ(m.Cpu.RegF, c.FOut) << "A " << std::hex << int(c.A);
    }
}

// The two stores and two loads cross over: DE goes to 9000h and comes back in SP, SP goes to 9002h
// and comes back in BC. A load that merely left its register alone would therefore fail. Words lie
// low byte first.
TEST_F(EDGroupTest, PairLoadsFromAndToMemory) {
    m.Cpu.SetDE(0x1234);
    m.Cpu.RegSP = 0xABCD;
    Load(0x0100, {0xED, 0x53, 0x00, 0x90, 0xED, 0x73, 0x02, 0x90, 0xED, 0x4B, 0x02, 0x90, 0xED, 0x7B, 0x00, 0x90});
    Steps(2);
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x34);
    EXPECT_EQ(m.Mem.At(0x9001, 0), 0x12);
    EXPECT_EQ(m.Mem.At(0x9002, 0), 0xCD);
    EXPECT_EQ(m.Mem.At(0x9003, 0), 0xAB);
    Steps(2);
    EXPECT_EQ(m.Cpu.BC(), 0xABCD);
    EXPECT_EQ(m.Cpu.RegSP, 0x1234);
}

// The modes are chosen in the order 2, 1, 0 so that each step has to change the one before.
TEST_F(EDGroupTest, InterruptModeAndTheIAndRRegisters) {
    Load(0x0100, {0xED, 0x5E, 0xED, 0x56, 0xED, 0x46});
    Step();
    EXPECT_EQ(m.Cpu.InterruptMode, 2);
    Step();
    EXPECT_EQ(m.Cpu.InterruptMode, 1);
    Step();
    EXPECT_EQ(m.Cpu.InterruptMode, 0);

    m.Cpu.RegA = 0xFF;
    Load(0x0100, {0xED, 0x4F, 0xED, 0x5F});  // LD R,A; LD A,R
    Step();
    EXPECT_EQ(m.Cpu.RegR, 0xFF);
    m.Cpu.RegF = FlagC | FlagH | FlagN;
    // P/V takes IFF2 here, so with 0 it stays clear although 81h has even parity.
    m.Ints.IFF2 = 0;
    Step();
    EXPECT_EQ(m.Cpu.RegA, 0x81);  // two increments wrap bits 0-6, bit 7 stays
    EXPECT_EQ(m.Cpu.RegF, FlagS | FlagC);

    // The LD A,55h in between makes sure that the 00 found in A at the end was read from I.
    m.Cpu.RegA = 0x00;
    Load(0x0100, {0xED, 0x47, 0x3E, 0x55, 0xED, 0x57});  // LD I,A; LD A,55h; LD A,I
    m.Ints.IFF2 = 1;
    m.Cpu.RegF = 0;
    Steps(3);
    EXPECT_EQ(m.Cpu.RegI, 0x00);
    EXPECT_EQ(m.Cpu.RegA, 0x00);
    EXPECT_EQ(m.Cpu.RegF, FlagZ | FlagPV);  // P/V from IFF2
}

// The low digit of A and the two digits of the byte move round as a ring of three, and the high
// digit of A stays. RRD on 84h and 20h: the 0 goes to A, the 2 moves down and the 4 comes in on
// top, giving 80h and 42h.
TEST_F(EDGroupTest, DecimalDigitRotates) {
    m.Cpu.SetHL(0x9000);
    m.Mem.At(0x9000, 0) = 0x20;
    m.Cpu.RegA = 0x84;
    m.Cpu.RegF = FlagC | FlagH | FlagN;
    Load(0x0100, {0xED, 0x67});  // RRD
    EXPECT_EQ(Step(), 18);
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x42);
    EXPECT_EQ(m.Cpu.RegA, 0x80);
    EXPECT_EQ(m.Cpu.RegF, FlagS | FlagC);

    // The same start the other way round: the 2 goes to A, the 0 moves up and the 4 comes in
    // below, giving 82h and 04h. C is still the one set before RRD; P/V is the parity of A, two
    // bits in 82h.
    m.Mem.At(0x9000, 0) = 0x20;
    m.Cpu.RegA = 0x84;
    Load(0x0100, {0xED, 0x6F});  // RLD
    Step();
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x04);
    EXPECT_EQ(m.Cpu.RegA, 0x82);
    EXPECT_EQ(m.Cpu.RegF, FlagS | FlagPV | FlagC);
}

// Single steps move one byte and never turn PC back. LDI and LDD differ only in the direction in
// which HL and DE go; both count BC down.
TEST_F(EDGroupTest, BlockLoadSingleSteps) {
    m.Cpu.SetHL(0x9000), m.Cpu.SetDE(0xA000), m.Cpu.SetBC(0x0002);
    m.Mem.At(0x9000, 0) = 0x11;
    m.Mem.At(0x8FFF, 0) = 0x22;
    m.Cpu.RegF = 0xFF;
    Load(0x0100, {0xED, 0xA0, 0xED, 0xA8});  // LDI; LDD
    Step();
    EXPECT_EQ(m.Mem.At(0xA000, 0), 0x11);
    EXPECT_EQ(m.Cpu.HL(), 0x9001);
    EXPECT_EQ(m.Cpu.DE(), 0xA001);
    EXPECT_EQ(m.Cpu.BC(), 0x0001);
    EXPECT_EQ(m.Cpu.RegF, 0xE9 | FlagPV);  // H and N cleared, P/V: BC not 0
    // DE is left at A001h by LDI, so only HL is set anew and the LDD writes its byte there.
    m.Cpu.SetHL(0x8FFF);
    Step();
    EXPECT_EQ(m.Mem.At(0xA001, 0), 0x22);
    EXPECT_EQ(m.Cpu.HL(), 0x8FFE);
    EXPECT_EQ(m.Cpu.DE(), 0xA000);
    EXPECT_EQ(m.Cpu.BC(), 0x0000);
    EXPECT_EQ(m.Cpu.RegF & FlagPV, 0);
}

// One call moves one byte. While BC is not 0 the instruction puts PC back on its own ED byte, so
// that the next call fetches it again.
TEST_F(EDGroupTest, LdirStepsBackUntilBCIsZero) {
    for (int i = 0; i < 3; ++i) m.Mem.At(0x9000 + i, 0) = static_cast<uint8_t>(0x31 + i);
    m.Cpu.SetHL(0x9000), m.Cpu.SetDE(0xA000), m.Cpu.SetBC(0x0003);
    m.Cpu.RegF = FlagPV;
    Load(0x0100, {0xED, 0xB0});
    // A step that goes round again takes 21 T-states, the last one 16, as PC is not moved back.
    EXPECT_EQ(Step(), 21);
    EXPECT_EQ(m.Cpu.RegPC, 0x0100);
    EXPECT_EQ(m.Cpu.RegF & FlagPV, 0);  // never set by the repeating forms
    EXPECT_EQ(Step(), 21);
    EXPECT_EQ(Step(), 16);
    EXPECT_EQ(m.Cpu.RegPC, 0x0102);
    EXPECT_EQ(m.Cpu.BC(), 0);
    EXPECT_EQ(m.Mem.At(0xA000, 0), 0x31);
    EXPECT_EQ(m.Mem.At(0xA002, 0), 0x33);
    EXPECT_EQ(m.Cpu.RegR & 0x7F, 6);  // two fetches per step

    // With BC = 1 the count reaches 0 at once, so there is no step back at all.
    m.Cpu.SetHL(0x9000), m.Cpu.SetDE(0xA000), m.Cpu.SetBC(0x0001);
    Load(0x0100, {0xED, 0xB0});
    EXPECT_EQ(Step(), 16);
    EXPECT_EQ(m.Cpu.RegPC, 0x0102);
    EXPECT_EQ(m.Cpu.RegF & FlagPV, 0);
}

// BC is counted down before it is tested, so 0 becomes FFFFh and the copy runs 65536 times. HL
// goes through all addresses and wraps back to where it began.
TEST_F(EDGroupTest, LdirWithBCZeroMovesTheWholeSpace) {
    // Copying every address onto itself keeps the program intact; 65536 steps.
    m.Cpu.SetHL(0x0100), m.Cpu.SetDE(0x0100), m.Cpu.SetBC(0x0000);
    Load(0x0100, {0xED, 0xB0});
    int steps = 0;
    // The limit lies above the expected count, so a copy that never ends fails the check below and
    // does not hang the test.
    while (steps < 70000) {
        ++steps;
        Step();
        if (m.Cpu.RegPC != 0x0100) break;
    }
    EXPECT_EQ(steps, 65536);
    EXPECT_EQ(m.Cpu.BC(), 0);
    EXPECT_EQ(m.Cpu.HL(), 0x0100);
}

// The repeat ends on a match or on BC = 0. Z tells the first and P/V that BC is not yet 0, so a
// program can tell which it was.
TEST_F(EDGroupTest, CompareBlock) {
    m.Cpu.SetHL(0x9000), m.Cpu.SetBC(0x0005);
    m.Mem.At(0x9000, 0) = 0x42;
    m.Cpu.RegA = 0x42;
    m.Cpu.RegF = FlagC | 0x28;
    Load(0x0100, {0xED, 0xB1});  // CPIR finds A at the first byte
    EXPECT_EQ(Step(), 18);
    EXPECT_EQ(m.Cpu.RegPC, 0x0102);
    EXPECT_EQ(m.Cpu.RegF, FlagZ | FlagPV | FlagN | FlagC | 0x28);
    // HL and BC move on even for the byte that matched, so HL points one past it.
    EXPECT_EQ(m.Cpu.BC(), 0x0004);
    EXPECT_EQ(m.Cpu.HL(), 0x9001);

    // Not found: goes on until BC is 0, then ends with P/V and Z clear.
    for (int i = 0; i < 3; ++i) m.Mem.At(0x9010 + i, 0) = 0x52;
    m.Cpu.SetHL(0x9010), m.Cpu.SetBC(0x0003);
    m.Cpu.RegA = 0x41;
    Load(0x0100, {0xED, 0xB1});
    EXPECT_EQ(Step(), 13);
    EXPECT_EQ(m.Cpu.RegPC, 0x0100);
    EXPECT_EQ(Step(), 13);
    EXPECT_EQ(Step(), 18);
    EXPECT_EQ(m.Cpu.RegPC, 0x0102);
    // 41h - 52h is EFh: negative, and the low digits 1 - 2 borrow, which gives the S and H checked
    // next.
    EXPECT_EQ(m.Cpu.RegF & (FlagZ | FlagPV), 0);
    // S from A - m, H from the low digits
    EXPECT_EQ(m.Cpu.RegF & (FlagS | FlagH | FlagN), FlagS | FlagH | FlagN);

    // 43h - 42h = 1 gives none of S, Z and H, and BC reaching 0 gives no P/V, which leaves N
    // alone.
    m.Cpu.SetHL(0x9000), m.Cpu.SetBC(0x0001);
    m.Cpu.RegA = 0x43;
    m.Cpu.RegF = 0;
    Load(0x0100, {0xED, 0xA9});  // CPD
    EXPECT_EQ(Step(), 13);
    EXPECT_EQ(m.Cpu.HL(), 0x8FFF);
    EXPECT_EQ(m.Cpu.RegF, FlagN);
}

// B alone counts here and C is the port. Z tells that B has reached 0, and N is bit 7 of the byte
// moved: 80h sets it, 01h does not.
TEST_F(EDGroupTest, BlockInputAndOutput) {
    ports.InValue[0x10] = 0x80;
    m.Cpu.SetBC(0x0110);  // B = 1, port 10h
    m.Cpu.SetHL(0x9000);
    m.Cpu.RegF = FlagC;
    Load(0x0100, {0xED, 0xBA});  // INDR with B = 1: one pass
    EXPECT_EQ(Step(), 21);
    EXPECT_EQ(m.Cpu.RegPC, 0x0102);
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x80);
    EXPECT_EQ(m.Cpu.HL(), 0x8FFF);
    EXPECT_EQ(m.Cpu.RegF, FlagZ | FlagN | FlagC);

    ports.InValue[0x10] = 0x01;
    m.Cpu.SetBC(0x0210);
    m.Cpu.SetHL(0x9000);
    // Z and N are still set from the INDR above, so the first pass has to clear both: B is 1 and
    // the byte is 01h.
    Load(0x0100, {0xED, 0xB2});  // INIR with B = 2: two passes
    EXPECT_EQ(Step(), 21);
    EXPECT_EQ(m.Cpu.RegPC, 0x0100);
    EXPECT_EQ(m.Cpu.RegF & (FlagZ | FlagN), 0);
    EXPECT_EQ(Step(), 16);
    EXPECT_EQ(m.Cpu.RegPC, 0x0102);
    EXPECT_EQ(m.Mem.At(0x9001, 0), 0x01);
    EXPECT_EQ(m.Cpu.RegB, 0);

    m.Mem.At(0x9000, 0) = 0xA1;
    m.Mem.At(0x9001, 0) = 0xA2;
    m.Cpu.SetBC(0x0220);
    m.Cpu.SetHL(0x9000);
    // Emptied so that the entries below count from 0.
    ports.Outputs.clear();
    Load(0x0100, {0xED, 0xB3});  // OTIR
    Steps(2);
    ASSERT_EQ(ports.Outputs.size(), 2u);
    EXPECT_EQ(ports.Outputs[0].Port, 0x20);
    EXPECT_EQ(ports.Outputs[0].Value, 0xA1);
    EXPECT_EQ(ports.Outputs[1].Value, 0xA2);
    EXPECT_EQ(m.Cpu.RegPC, 0x0102);

    m.Cpu.SetBC(0x0220);
    m.Cpu.SetHL(0x9001);
    // OUTD makes a single pass even with B = 2: B goes to 1, so Z is clear, and A2h has bit 7 set,
    // which gives N.
    Load(0x0100, {0xED, 0xAB});  // OUTD
    EXPECT_EQ(Step(), 16);
    EXPECT_EQ(ports.Outputs.back().Value, 0xA2);
    EXPECT_EQ(m.Cpu.HL(), 0x9000);
    EXPECT_EQ(m.Cpu.RegB, 0x01);
    EXPECT_EQ(m.Cpu.RegF & (FlagZ | FlagN), FlagN);
}

// A block instruction can be interrupted between two bytes. The address pushed has to be that of
// the ED byte, 0200h, so that the return fetches the instruction again and it goes on with the HL,
// DE and BC reached so far.
TEST_F(EDGroupTest, AnInterruptBetweenBlockStepsReturnsToTheEDByte) {
    m.Ints.IFF1 = 1;
    m.Cpu.InterruptMode = 1;
    m.Cpu.RegSP = 0x8000;
    m.Cpu.SetHL(0x9000), m.Cpu.SetDE(0xA000), m.Cpu.SetBC(0x0010);
    // Besides the request, the interrupt needs the stub enabled here and IFF1 set above.
    m.Ints.SetEnabled(5, true);
    m.Run.Running = true;
    Load(0x0200, {0xED, 0xB0});
    RunPass(m);
    SetInterruptRequest(m.Ints, 5, true);
    RunPass(m);  // one more step, then the interrupt
    EXPECT_EQ(m.Cpu.RegPC, 0x0038);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x00);
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0x02);
    // Two bytes were moved, one in each pass: 10h - 2 = 0Eh.
    EXPECT_EQ(m.Cpu.BC(), 0x000E);
}

// Each RETI finishes one stub, the lower number first: 5 goes with the first RETI and 9 with the
// second. Finishing means that both InService and the request are cleared.
TEST_F(EDGroupTest, ReturnFromInterruptFinishesOneStubInServiceDuringReti) {
    InterruptController& ic = m.Ints;
    for (int stub : {5, 9}) {
        ic.SetEnabled(stub, true);
        ic.SetAckMode(stub, AckDuringReti);
        SetInterruptRequest(ic, stub, true);
    }
    InterruptAcknowledge(ic, 0);  // stub 5
    // Requested again after the acknowledge, so that the RETI has a pending request to clear.
    SetInterruptRequest(ic, 5, true);
    ic.InterruptStubs[9].InService = true;
    ic.InterruptStubs[3].InService = true;  // another mode: never touched
    ic.SetAckMode(3, AckNormal);
    // RETI copies IFF2 to IFF1, which is checked below.
    ic.IFF2 = 1;
    m.Cpu.RegSP = 0x8000;
    m.Mem.At(0x8000, 0) = 0x34;
    m.Mem.At(0x8001, 0) = 0x12;
    Load(0x0100, {0xED, 0x4D});  // RETI
    EXPECT_EQ(Step(), 14);
    EXPECT_EQ(m.Cpu.RegPC, 0x1234);
    EXPECT_EQ(ic.IFF1, 1);
    EXPECT_FALSE(ic.InterruptStubs[5].Pending());
    EXPECT_FALSE(ic.InterruptStubs[5].InService);
    EXPECT_TRUE(ic.InterruptStubs[9].InService);
    EXPECT_TRUE(ic.InterruptStubs[3].InService);
    EXPECT_TRUE(ic.IntPending());  // stub 9 still requests

    // The stack is pointed at the same word again, as the first RETI has popped it.
    m.Cpu.RegSP = 0x8000;
    Load(0x0100, {0xED, 0x4D});
    Step();
    EXPECT_FALSE(ic.InterruptStubs[9].InService);
    EXPECT_FALSE(ic.InterruptStubs[9].Pending());
    EXPECT_FALSE(ic.IntPending());
}

// RETN concerns stub 0 alone, and only once its mode is AckDuringReti. Stub 7 has that mode and is
// in service all along, yet neither RETN touches it.
TEST_F(EDGroupTest, ReturnFromNmi) {
    InterruptController& ic = m.Ints;
    ic.InterruptStubs[0].InService = true;  // AckMode 1 by default
    ic.SetPending(0, true);
    ic.SetEnabled(7, true);
    ic.SetAckMode(7, AckDuringReti);
    ic.InterruptStubs[7].InService = true;
    ic.IFF1 = 0;
    ic.IFF2 = 1;
    m.Cpu.RegSP = 0x8000;
    // Only the high byte is written; the low byte at 8000h is expected to be 00, which makes the
    // return address 1200h.
    m.Mem.At(0x8001, 0) = 0x12;
    Load(0x0100, {0xED, 0x45});  // RETN
    EXPECT_EQ(Step(), 14);
    EXPECT_EQ(m.Cpu.RegPC, 0x1200);
    EXPECT_EQ(ic.IFF1, 1);
    EXPECT_TRUE(ic.InterruptStubs[0].InService);
    EXPECT_TRUE(ic.InterruptStubs[0].Pending());
    EXPECT_TRUE(ic.InterruptStubs[7].InService);

    // Nothing else about the stub changes, so the different outcome of the second RETN comes from
    // the mode.
    ic.SetAckMode(0, AckDuringReti);
    m.Cpu.RegSP = 0x8000;
    Load(0x0100, {0xED, 0x45});
    Step();
    EXPECT_FALSE(ic.InterruptStubs[0].InService);
    EXPECT_FALSE(ic.InterruptStubs[0].Pending());
    EXPECT_TRUE(ic.InterruptStubs[7].InService);
}

// MLT multiplies the two halves of a pair and puts the product in the whole pair: 12h * 34h is 18
// * 52 = 936 = 03A8h, and for SP FFh * 02h = 01FEh. The flags stay as they are.
TEST_F(EDGroupTest, MultiplyAndTest) {
    m.Cpu.SetBC(0x1234);
    m.Cpu.RegSP = 0xFF02;
    m.Cpu.RegF = 0x5A;
    Load(0x0100, {0xED, 0x4C, 0xED, 0x7C});
    Steps(2);
    EXPECT_EQ(m.Cpu.BC(), 0x03A8);
    EXPECT_EQ(m.Cpu.RegSP, 0x01FE);
    EXPECT_EQ(m.Cpu.RegF, 0x5A);

    // F0h And 0Fh is 0, which gives Z and even parity. H is set, N and C are cleared, and A keeps
    // its value because only the flags are wanted.
    ports.InValue[0x40] = 0xF0;
    m.Cpu.RegA = 0x0F;
    m.Cpu.RegF = FlagN | FlagC | 0x28;
    Load(0x0100, {0xED, 0x74, 0x40});  // TSTIO 40h
    EXPECT_EQ(Step(), 14);
    EXPECT_EQ(m.Cpu.RegA, 0x0F);
    EXPECT_EQ(m.Cpu.RegF, FlagZ | FlagPV | FlagH | 0x28);
    EXPECT_EQ(ports.Inputs.back(), 0x40);

    m.Cpu.RegD = 0x8F;
    Load(0x0100, {0xED, 0x14, 0xED, 0x64, 0x01});  // TST D; TST 01h
    Step();
    EXPECT_EQ(m.Cpu.RegF, FlagPV | FlagH | 0x28);  // 0Fh And 8Fh = 0Fh: even parity
    // 0Fh And 01h is 01h with one bit set, so the P/V left by TST D has to go.
    Step();
    EXPECT_EQ(m.Cpu.RegF, FlagH | 0x28);
    EXPECT_EQ(m.Cpu.RegA, 0x0F);
}

// These forms move the port number in C along with HL, up for OTIMR and down for OTDMR. When B
// reaches 0 F is set as a whole: Z and P/V, with N from bit 7 of the last byte, so 80h gives 46h
// and 02h gives 44h.
TEST_F(EDGroupTest, OutputMultipleRepeating) {
    m.Cpu.SetHL(0x9000);
    m.Mem.At(0x9000, 0) = 0x80;
    m.Cpu.SetBC(0x0140);  // B = 1, C = 40h
    m.Cpu.RegF = 0xFF;
    Load(0x0100, {0xED, 0x93});  // OTIMR with B = 1: one byte, F = 46h
    EXPECT_EQ(Step(), 14);
    EXPECT_EQ(m.Cpu.RegF, 0x46);
    EXPECT_EQ(m.Cpu.RegPC, 0x0102);
    ASSERT_EQ(ports.Outputs.size(), 1u);
    EXPECT_EQ(ports.Outputs[0].Port, 0x40);
    EXPECT_EQ(m.Cpu.RegC, 0x41);
    EXPECT_EQ(m.Cpu.HL(), 0x9001);

    m.Mem.At(0x9001, 0) = 0x01;
    m.Mem.At(0x9000, 0) = 0x02;
    m.Cpu.SetHL(0x9001);
    m.Cpu.SetBC(0x0250);
    m.Cpu.RegF = 0xFF;
    Load(0x0100, {0xED, 0x9B});  // OTDMR with B = 2
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x0100);
    EXPECT_EQ(m.Cpu.RegF, 0x28);  // going on: only bits 20h and 08h survive
    Step();
    EXPECT_EQ(m.Cpu.RegF, FlagZ | FlagPV);
    // Entry 0 is still the byte from the OTIMR above, so the two from OTDMR are 1 and 2.
    EXPECT_EQ(ports.Outputs[1].Port, 0x50);
    EXPECT_EQ(ports.Outputs[1].Value, 0x01);
    EXPECT_EQ(ports.Outputs[2].Port, 0x4F);
    EXPECT_EQ(ports.Outputs[2].Value, 0x02);
    EXPECT_EQ(m.Cpu.RegC, 0x4E);
}

// F follows the counting down of B like a decrement: P/V is overflow, as in 80h to 7Fh, and H a
// borrow from the low digit. N differs, being bit 7 of the byte sent, and the C seeded by FFh is
// cleared.
TEST_F(EDGroupTest, OutputMultipleSingle) {
    struct Case {
        uint8_t B, Byte, FOut;
    };
    const Case cases[] = {
        {0x01, 0x00, 0x28 | FlagZ},
        {0x80, 0x00, 0x28 | FlagPV | FlagH},  // 7Fh afterwards
        {0x10, 0x80, 0x28 | FlagH | FlagN},   // 0Fh afterwards
        {0x00, 0x00, 0x28 | FlagH | FlagS},   // FFh afterwards
    };
    for (const Case& c : cases) {
        m.Cpu.SetHL(0x9000);
        m.Mem.At(0x9000, 0) = c.Byte;
        m.Cpu.RegB = c.B;
        m.Cpu.RegC = 0x60;
        m.Cpu.RegF = 0xFF;
        Load(0x0100, {0xED, 0x83});  // OTIM
        EXPECT_EQ(Step(), 14);
        EXPECT_EQ(m.Cpu.RegB, static_cast<uint8_t>(c.B - 1));
        EXPECT_EQ(m.Cpu.RegF, c.FOut) << "B " << std::hex << int(c.B);
        EXPECT_EQ(m.Cpu.RegC, 0x61);
    }
    // OTDM sends one byte in the same way but takes both C and HL down.
    m.Cpu.SetHL(0x9000);
    m.Cpu.RegB = 0x05;
    m.Cpu.RegC = 0x60;
    Load(0x0100, {0xED, 0x8B});  // OTDM
    Step();
    EXPECT_EQ(m.Cpu.RegC, 0x5F);
    EXPECT_EQ(m.Cpu.HL(), 0x8FFF);
}

// While asleep SLP leaves PC on its own ED byte, so each call runs it again and R goes up by its
// two fetches. The status text shows the address after the instruction, 0202h, although PC ends at
// 0200h.
TEST_F(EDGroupTest, SleepShowsItsStatusInSlowModeAndRepeats) {
    m.Run.FastMode = false;
    Load(0x0200, {0xED, 0x76});
    m.Cpu.RegR = 0;
    EXPECT_EQ(Step(), 8);
    EXPECT_EQ(m.Cpu.RegPC, 0x0200);
    EXPECT_EQ(host.StatusText(), "Sleeping @ 0/0202");
    EXPECT_EQ(m.Cpu.RegR, 2);

    // With the request pending the next call lets PC go past the instruction and replaces the
    // sleeping message.
    m.Ints.SetPending(0, true);  // an NMI request wakes it
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x0202);
    EXPECT_EQ(host.StatusText(), "Running");
}

}  // namespace
}  // namespace navo::testing

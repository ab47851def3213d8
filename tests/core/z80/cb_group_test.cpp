// Behaviour of the CB group: the eight rotate and shift kinds, BIT, RES and SET on
// registers and on (HL), and the DD CB / FD CB forms on (IX+d) and (IY+d).

#include <gtest/gtest.h>

#include "z80_test_support.h"

namespace navo::testing {
namespace {

using CBGroupTest = Z80Test;

// F before every rotate: H and N set, bits 20h and 08h set, so clearing and keeping show.
constexpr uint8_t kFBefore = FlagH | FlagN | 0x28;

// Every row runs twice, on A and on (HL), and both must give the same result and flags; only the
// T-states differ.
TEST_F(CBGroupTest, RotatesAndShifts) {
    struct Case {
        uint8_t Kind;  // 0 RLC, 1 RRC, 2 RL, 3 RR, 4 SLA, 5 SRA, 6 SLL, 7 SRL
        uint8_t Value;
        bool CarryIn;
        uint8_t Result;
        bool CarryOut;
    };
    // The carry going in matters to RL and RR alone: 42h with carry gives 84h by RLC but 85h by
    // RL. The right shifts differ in bit 7: 81h becomes C0h by SRA, which keeps the sign, and 40h
    // by SRL, which brings in 0. SLL brings a 1 into bit 0, so 00 becomes 01.
    const Case cases[] = {
        {0, 0x81, false, 0x03, true},  {0, 0x42, true, 0x84, false},  {0, 0x80, false, 0x01, true},
        {1, 0x81, false, 0xC0, true},  {1, 0x42, true, 0x21, false},
        {2, 0x81, false, 0x02, true},  {2, 0x42, true, 0x85, false},
        {3, 0x81, false, 0x40, true},  {3, 0x42, true, 0xA1, false},  {3, 0x00, true, 0x80, false},
        {4, 0x81, true, 0x02, true},   {4, 0x42, true, 0x84, false},
        {5, 0x81, false, 0xC0, true},  {5, 0x42, true, 0x21, false},
        {6, 0x00, false, 0x01, false}, {6, 0x80, false, 0x01, true},  {6, 0x42, false, 0x85, false},
        {7, 0x81, false, 0x40, true},  {7, 0xFE, true, 0x7F, false},  {7, 0x01, false, 0x00, true},
    };
    for (const Case& c : cases) {
        // Register form on A (column 7) and memory form on (HL) (column 6).
        for (const bool memory : {false, true}) {
            // The kind sits in bits 3 to 5 and the operand column in bits 0 to 2: SRA (HL) is 5 *
            // 8 + 6 = 46, or 2Eh.
            const uint8_t op = static_cast<uint8_t>(c.Kind * 8 + (memory ? 6 : 7));
            m.Cpu.RegA = c.Value;
            m.Cpu.SetHL(0x9000);
            m.Mem.At(0x9000, 0) = c.Value;
            m.Cpu.RegF = kFBefore | (c.CarryIn ? FlagC : 0);
            Load(0x0100, {0xCB, op});
            EXPECT_EQ(Step(), memory ? 15 : 8);
            const uint8_t result = memory ? m.Mem.At(0x9000, 0) : m.Cpu.RegA;
            EXPECT_EQ(result, c.Result) << "CB " << std::hex << int(op) << " on " << int(c.Value);
            // H and N from kFBefore must be gone and 28h must remain. SLL of 80h gives 01h with an
            // odd number of bits, so F is 28h and C only.
            EXPECT_EQ(m.Cpu.RegF, 0x28 | SzpOf(c.Result) | (c.CarryOut ? FlagC : 0))
                << "CB " << std::hex << int(op) << " on " << int(c.Value);
        }
    }
}

// Clears all seven registers, sets bit 3 in one and looks at all of them, so a column that reaches
// the wrong register or a second one fails.
TEST_F(CBGroupTest, OperandColumnChoosesTheRegister) {
    uint8_t CpuState::*regs[8] = {&CpuState::RegB, &CpuState::RegC, &CpuState::RegD, &CpuState::RegE,
                                  &CpuState::RegH, &CpuState::RegL, nullptr,         &CpuState::RegA};
    for (int col = 0; col < 8; ++col) {
        // Column 6 is (HL) and has a null member pointer in the table, which must not be used; the
        // inner loops skip it for the same reason.
        if (col == 6) continue;
        for (int r = 0; r < 8; ++r)
            if (r != 6) m.Cpu.*regs[r] = 0;
        // D8h is C0h for SET plus 3 * 8 for the bit, and the column is added to that.
        Load(0x0100, {0xCB, static_cast<uint8_t>(0xD8 + col)});  // SET 3,r
        Step();
        for (int r = 0; r < 8; ++r) {
            if (r == 6) continue;
            EXPECT_EQ(m.Cpu.*regs[r], r == col ? 0x08 : 0x00) << "column " << col << " register " << r;
        }
    }
}

// Only Z, H and N change: Z is the inverse of the tested bit, H is set and N cleared.
TEST_F(CBGroupTest, BitSetsZFromTheBitAloneAndKeepsSPVAndC) {
    struct Case {
        uint8_t Op;
        uint8_t A, F;
        uint8_t FOut;
    };
    // The second row has every kept flag set and gets them all back; in the first, S stays clear
    // though bit 7 is the bit tested and is 1. The third has A = FEh, which is not zero, yet Z is
    // set because bit 0 is.
    const Case cases[] = {
        {0x7F, 0x80, FlagZ | FlagN, FlagH},                                 // BIT 7,A set: S not set
        {0x7F, 0x00, FlagS | FlagPV | FlagC | 0x28, FlagS | FlagPV | FlagC | 0x28 | FlagH | FlagZ},
        {0x47, 0xFE, 0x00, FlagH | FlagZ},                                   // BIT 0,A
        {0x5F, 0x08, FlagN, FlagH},                                          // BIT 3,A
    };
    for (const Case& c : cases) {
        m.Cpu.RegA = c.A;
        m.Cpu.RegF = c.F;
        Load(0x0100, {0xCB, c.Op});
        Step();
        EXPECT_EQ(m.Cpu.RegF, c.FOut) << std::hex << int(c.Op) << " A " << int(c.A);
        EXPECT_EQ(m.Cpu.RegA, c.A);
    }
}

// The watch point would stop the run if BIT wrote the byte back, even unchanged, which comparing
// the memory alone could not tell. The 12 T-states, against 15 for the forms that write, fit this.
TEST_F(CBGroupTest, BitOnMemoryOnlyReads) {
    m.Run.DataPointsEnabled = true;
    m.Run.Running = true;
    m.Points.DataPoint[0] = {0x9000, false, false, false, true, 0, 0};  // any write stops
    m.Cpu.SetHL(0x9000);
    m.Mem.At(0x9000, 0) = 0x01;
    m.Cpu.RegF = 0;
    Load(0x0100, {0xCB, 0x46});  // BIT 0,(HL)
    EXPECT_EQ(Step(), 12);
    EXPECT_EQ(m.Cpu.RegF, FlagH);
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x01);
    EXPECT_TRUE(m.Run.Running);
}

// The three instructions are loaded once and stepped in turn, so the one check of F at the end
// covers them all.
TEST_F(CBGroupTest, ResAndSetLeaveTheFlags) {
    m.Cpu.SetHL(0x9000);
    m.Mem.At(0x9000, 0) = 0xFF;
    m.Cpu.RegF = 0xA5;
    Load(0x0100, {0xCB, 0x86, 0xCB, 0xFE, 0xCB, 0xB8});  // RES 0,(HL); SET 7,(HL); RES 7,B
    m.Cpu.RegB = 0xFF;
    EXPECT_EQ(Step(), 15);
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0xFE);
    // FEh already has bit 7 set, so SET 7 would change nothing; from 00 its effect shows as 80h.
    m.Mem.At(0x9000, 0) = 0x00;
    Step();
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x80);
    Step();
    EXPECT_EQ(m.Cpu.RegB, 0x7F);
    EXPECT_EQ(m.Cpu.RegF, 0xA5);
}

// RR moves the old carry into bit 7, so 00 becomes 80h and C is cleared. The first point reports
// the read without stopping; the second stops only on a write of the value 80h, so it proves that
// the watch sees the rotated byte and not the old one.
TEST_F(CBGroupTest, MemoryRotateIsSeenByReadAndWriteWatchPoints) {
    m.Run.DataPointsEnabled = true;
    m.Run.Running = true;
    m.Points.DataPoint[0] = {0x9000, false, true, false, false, 0, 0};
    m.Points.DataPoint[1] = {0x9000, false, false, true, true, 0, 0x80};  // write of 80h
    m.Cpu.SetHL(0x9000);
    m.Mem.At(0x9000, 0) = 0x00;
    m.Cpu.RegF = FlagC;
    Load(0x0100, {0xCB, 0x1E});  // RR (HL)
    EXPECT_EQ(Step(), 15);
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x80);
    EXPECT_EQ(m.Cpu.RegF & (FlagC | FlagS), FlagS);
    EXPECT_FALSE(m.Run.Running);
    // The lines below index from the end of the history, so fewer than two messages must end the
    // test here.
    ASSERT_GE(host.StatusHistory.size(), 2u);
    // The read is reported before the write, and both show PC past the two opcode bytes.
    EXPECT_EQ(host.StatusHistory[host.StatusHistory.size() - 2], "Read 9000=0 PC=0/0102");
    EXPECT_EQ(host.StatusHistory.back(), "WMatch 9000=80 PC=0/0102");
}

// The displacement comes before the operation byte, so PC moves on by four. BIT takes 22 T-states
// and not 25 because it writes nothing back.
TEST_F(CBGroupTest, IndexedFormsWorkOnIXPlusDisplacement) {
    m.Cpu.RegIX = 0x9000;
    m.Mem.At(0x9003, 0) = 0x81;
    Load(0x0100, {0xDD, 0xCB, 0x03, 0x06});  // RLC (IX+3)
    EXPECT_EQ(Step(), 25);
    EXPECT_EQ(m.Mem.At(0x9003, 0), 0x03);
    EXPECT_EQ(m.Cpu.RegF & FlagC, FlagC);
    EXPECT_EQ(m.Cpu.RegPC, 0x0104);

    m.Mem.At(0x9003, 0) = 0x01;
    Load(0x0100, {0xDD, 0xCB, 0x03, 0x46});  // BIT 0,(IX+3)
    EXPECT_EQ(Step(), 22);
    EXPECT_EQ(m.Cpu.RegF & FlagZ, 0);

    // FEh counts as -2, so the address is 9010h - 2 = 900Eh.
    m.Cpu.RegIY = 0x9010;
    m.Mem.At(0x900E, 0) = 0x00;
    Load(0x0100, {0xFD, 0xCB, 0xFE, 0xC6});  // SET 0,(IY-2)
    EXPECT_EQ(Step(), 25);
    EXPECT_EQ(m.Mem.At(0x900E, 0), 0x01);
}

// With a column other than 6 the operation takes its value from the plain register: RLC turns the
// 40h in B into 80h, where the 81h in memory would have given 03h. The displacement byte is still
// fetched, so PC moves on by four.
TEST_F(CBGroupTest, IndexedRegisterColumnsLeaveMemoryAlone) {
    m.Cpu.RegIX = 0x9000;
    m.Mem.At(0x9003, 0) = 0x81;
    m.Cpu.RegB = 0x40;
    Load(0x0100, {0xDD, 0xCB, 0x03, 0x00});  // RLC B after DD CB d
    EXPECT_EQ(Step(), 18);
    EXPECT_EQ(m.Cpu.RegB, 0x80);
    EXPECT_EQ(m.Mem.At(0x9003, 0), 0x81);
    EXPECT_EQ(m.Cpu.RegPC, 0x0104);

    // A starts at 00 so that the source shows: set from memory it would end as 81h, not 80h.
    m.Cpu.RegIY = 0x9000;
    m.Cpu.RegA = 0x00;
    Load(0x0100, {0xFD, 0xCB, 0x03, 0xFF});  // SET 7,A after FD CB d
    EXPECT_EQ(Step(), 18);
    EXPECT_EQ(m.Cpu.RegA, 0x80);
    EXPECT_EQ(m.Mem.At(0x9003, 0), 0x81);
}

}  // namespace
}  // namespace navo::testing

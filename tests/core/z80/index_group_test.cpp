// Behaviour of the DD (IX) and FD (IY) groups: loads and arithmetic on the index register,
// its halves and (IX+d); the stack forms; and second bytes without an index form, which
// do nothing at all. The two prefixes run the same cases.

#include <gtest/gtest.h>

#include "z80_test_support.h"

namespace navo::testing {
namespace {

struct IndexPrefix {
    uint8_t Prefix;
    uint16_t CpuState::*Reg;
    uint16_t CpuState::*Other;
    const char* Name;
};

class IndexGroupTest : public Z80Test, public ::testing::WithParamInterface<IndexPrefix> {
protected:
    uint16_t& Index() { return m.Cpu.*GetParam().Reg; }
    uint16_t& Other() { return m.Cpu.*GetParam().Other; }
    uint8_t P() const { return GetParam().Prefix; }
};

TEST_P(IndexGroupTest, LoadsAndCountsTheIndexAndItsHalves) {
    Other() = 0x5555;
    Load(0x0100, {P(), 0x21, 0x34, 0x12, P(), 0x24, P(), 0x2D, P(), 0x23, P(), 0x2B});
    EXPECT_EQ(Step(), 14);
    EXPECT_EQ(Index(), 0x1234);
    Step();  // INC IXH
    EXPECT_EQ(Index(), 0x1334);
    Step();  // DEC IXL
    EXPECT_EQ(Index(), 0x1333);
    Step();  // INC IX
    EXPECT_EQ(Index(), 0x1334);
    Step();  // DEC IX
    EXPECT_EQ(Index(), 0x1333);
    EXPECT_EQ(Other(), 0x5555);
    EXPECT_EQ(m.Cpu.HL(), 0x0000);

    Index() = 0x12AB;
    Load(0x0100, {P(), 0x65});  // LD IXH,IXL
    Step();
    EXPECT_EQ(Index(), 0xABAB);
    Index() = 0x12AB;
    Load(0x0100, {P(), 0x6C});  // LD IXL,IXH
    Step();
    EXPECT_EQ(Index(), 0x1212);

    Index() = 0x12AB;
    Load(0x0100, {P(), 0x26, 0x77, P(), 0x2E, 0x88, P(), 0x7C, P(), 0x45});  // LD IXH,n; LD IXL,n; LD A,IXH;
    Steps(4);                                                                 // LD B,IXL
    EXPECT_EQ(Index(), 0x7788);
    EXPECT_EQ(m.Cpu.RegA, 0x77);
    EXPECT_EQ(m.Cpu.RegB, 0x88);
    m.Cpu.RegE = 0x3C;
    Load(0x0100, {P(), 0x63, P(), 0x6B});  // LD IXH,E; LD IXL,E
    Steps(2);
    EXPECT_EQ(Index(), 0x3C3C);
    EXPECT_EQ(m.Cpu.HL(), 0x0000);
}

TEST_P(IndexGroupTest, HalfIncrementKeepsCarry) {
    Index() = 0x7F00;
    m.Cpu.RegF = FlagC;
    Load(0x0100, {P(), 0x24});  // INC IXH
    Step();
    EXPECT_EQ(Index(), 0x8000);
    EXPECT_EQ(m.Cpu.RegF, FlagS | FlagH | FlagPV | FlagC);
}

TEST_P(IndexGroupTest, DisplacementIsSignedAndAddressesWrap) {
    m.Mem.At(0xFFFF, 0) = 0x11;
    m.Mem.At(0x0000, 0) = 0x22;
    Index() = 0x0000;
    Load(0x0100, {P(), 0x7E, 0xFF});  // LD A,(IX-1)
    EXPECT_EQ(Step(), 19);
    EXPECT_EQ(m.Cpu.RegA, 0x11);
    Index() = 0xFFFF;
    Load(0x0100, {P(), 0x7E, 0x01});  // LD A,(IX+1)
    Step();
    EXPECT_EQ(m.Cpu.RegA, 0x22);
}

TEST_P(IndexGroupTest, HAndLFormsWithMemoryUseTheRealRegisters) {
    Index() = 0x9000;
    m.Mem.At(0x9005, 0) = 0xAB;
    Load(0x0100, {P(), 0x66, 0x05});  // LD H,(IX+5)
    Step();
    EXPECT_EQ(m.Cpu.RegH, 0xAB);
    EXPECT_EQ(Index(), 0x9000);

    m.Cpu.RegL = 0xCD;
    Load(0x0100, {P(), 0x75, 0x06});  // LD (IX+6),L
    EXPECT_EQ(Step(), 19);
    EXPECT_EQ(m.Mem.At(0x9006, 0), 0xCD);

    Load(0x0100, {P(), 0x36, 0x02, 0x55});  // LD (IX+2),55h
    EXPECT_EQ(Step(), 19);
    EXPECT_EQ(m.Mem.At(0x9002, 0), 0x55);
    EXPECT_EQ(m.Cpu.RegPC, 0x0104);
}

TEST_P(IndexGroupTest, ArithmeticWithHalvesAndMemory) {
    Index() = 0x0102;
    m.Cpu.RegA = 0x10;
    Load(0x0100, {P(), 0x84, P(), 0x95});  // ADD A,IXH; SUB IXL
    Steps(2);
    EXPECT_EQ(m.Cpu.RegA, 0x0F);
    EXPECT_EQ(m.Cpu.RegF & (FlagN | FlagH), FlagN | FlagH);

    Index() = 0x9000;
    m.Mem.At(0x8FFE, 0) = 0x0F;
    m.Cpu.RegA = 0xF0;
    Load(0x0100, {P(), 0xB6, 0xFE, P(), 0xBE, 0xFE});  // OR (IX-2); CP (IX-2)
    Step();
    EXPECT_EQ(m.Cpu.RegA, 0xFF);
    Step();
    EXPECT_EQ(m.Cpu.RegA, 0xFF);
    EXPECT_EQ(m.Cpu.RegF & (FlagZ | FlagN), FlagN);

    m.Mem.At(0x9001, 0) = 0x80;
    m.Cpu.RegF = 0;
    Load(0x0100, {P(), 0x35, 0x01});  // DEC (IX+1)
    EXPECT_EQ(Step(), 23);
    EXPECT_EQ(m.Mem.At(0x9001, 0), 0x7F);
    EXPECT_EQ(m.Cpu.RegF, FlagH | FlagPV | FlagN);
}

TEST_P(IndexGroupTest, AddToIndexSetsOnlyCarry) {
    Index() = 0xFFFF;
    m.Cpu.SetBC(0x0001);
    m.Cpu.RegF = FlagZ | FlagH | FlagN;
    Load(0x0100, {P(), 0x09});  // ADD IX,BC
    EXPECT_EQ(Step(), 15);
    EXPECT_EQ(Index(), 0x0000);
    EXPECT_EQ(m.Cpu.RegF, FlagZ | FlagH | FlagC);

    Index() = 0x4000;
    m.Cpu.SetHL(0x1111);
    Load(0x0100, {P(), 0x29});  // ADD IX,IX doubles (HL is not the operand)
    Step();
    EXPECT_EQ(Index(), 0x8000);
}

TEST_P(IndexGroupTest, StackAndMemoryWordForms) {
    m.Cpu.RegSP = 0x8000;
    Index() = 0xBEEF;
    Load(0x0100, {P(), 0xE5, P(), 0xE1});  // PUSH IX; POP IX
    Step();
    EXPECT_EQ(m.Cpu.RegSP, 0x7FFE);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0xEF);
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0xBE);
    Index() = 0;
    Step();
    EXPECT_EQ(Index(), 0xBEEF);
    EXPECT_EQ(m.Cpu.RegSP, 0x8000);

    m.Mem.At(0x8000, 0) = 0x34;
    m.Mem.At(0x8001, 0) = 0x12;
    Load(0x0100, {P(), 0xE3});  // EX (SP),IX
    Step();
    EXPECT_EQ(Index(), 0x1234);
    EXPECT_EQ(m.Mem.At(0x8000, 0), 0xEF);
    EXPECT_EQ(m.Mem.At(0x8001, 0), 0xBE);

    Load(0x0100, {P(), 0x22, 0x00, 0x90, P(), 0x2A, 0x00, 0x80});  // LD (9000h),IX; LD IX,(8000h)
    Step();
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x34);
    EXPECT_EQ(m.Mem.At(0x9001, 0), 0x12);
    Step();
    EXPECT_EQ(Index(), 0xBEEF);

    Load(0x0100, {P(), 0xF9, P(), 0xE9});  // LD SP,IX; JP (IX)
    EXPECT_EQ(Step(), 10);
    EXPECT_EQ(m.Cpu.RegSP, 0xBEEF);
    EXPECT_EQ(Step(), 8);
    EXPECT_EQ(m.Cpu.RegPC, 0xBEEF);
}

// Second bytes without an index form change nothing but PC (past the two bytes), R and
// the time: not even the unprefixed instruction they would otherwise be.
TEST_P(IndexGroupTest, SecondBytesWithoutAnIndexFormDoNothing) {
    for (const uint8_t op : {0x41, 0x78, 0xF3, 0xEB, 0xF8, 0xC3, 0x76, 0x64, 0x6D, 0xDD, 0xED, 0xFD}) {
        m.Cpu.SetAF(0x1234), m.Cpu.SetBC(0x5678), m.Cpu.SetDE(0x9ABC), m.Cpu.SetHL(0xDEF0);
        m.Cpu.RegIX = 0x1111, m.Cpu.RegIY = 0x2222, m.Cpu.RegSP = 0x8000;
        m.Ints.IFF1 = 1, m.Ints.IFF2 = 1;
        const CpuState before = m.Cpu;
        Load(0x0100, {P(), op, 0x00, 0x90});
        EXPECT_EQ(Step(), 8) << std::hex << int(op);
        EXPECT_EQ(m.Cpu.RegPC, 0x0102) << std::hex << int(op);
        EXPECT_EQ(m.Cpu.AF(), before.AF());
        EXPECT_EQ(m.Cpu.BC(), before.BC());
        EXPECT_EQ(m.Cpu.DE(), before.DE());
        EXPECT_EQ(m.Cpu.HL(), before.HL());
        EXPECT_EQ(m.Cpu.RegIX, before.RegIX);
        EXPECT_EQ(m.Cpu.RegIY, before.RegIY);
        EXPECT_EQ(m.Cpu.RegSP, before.RegSP);
        EXPECT_EQ(m.Ints.IFF1, 1);
    }
}

TEST_P(IndexGroupTest, APrefixAfterAPrefixStartsANewInstruction) {
    Load(0x0100, {P(), P(), 0x21, 0x34, 0x12});
    EXPECT_EQ(Step(), 8);
    EXPECT_EQ(m.Cpu.RegPC, 0x0102);
    Step();  // 21 34 12 is now an unprefixed LD HL,1234h
    EXPECT_EQ(m.Cpu.HL(), 0x1234);
    EXPECT_EQ(Index(), 0x0000);
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, IndexGroupTest,
    ::testing::Values(IndexPrefix{0xDD, &CpuState::RegIX, &CpuState::RegIY, "DD"},
                      IndexPrefix{0xFD, &CpuState::RegIY, &CpuState::RegIX, "FD"}),
    [](const ::testing::TestParamInfo<IndexPrefix>& info) { return std::string(info.param.Name); });

TEST_F(Z80Test, FDReadsThroughIYAndLeavesIXAlone) {
    m.Mem.At(0x8010, 0) = 0x6B;
    m.Cpu.RegIX = 0x4444;
    Load(0x0100, {0xFD, 0x21, 0x00, 0x80, 0xFD, 0x7E, 0x10});
    Steps(2);
    EXPECT_EQ(m.Cpu.RegA, 0x6B);
    EXPECT_EQ(m.Cpu.RegIY, 0x8000);
    EXPECT_EQ(m.Cpu.RegIX, 0x4444);
}

}  // namespace
}  // namespace navo::testing

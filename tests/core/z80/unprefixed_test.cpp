// Behaviour of the unprefixed Z80 instructions: the R register, loads, jumps and their
// skipped operands, 16-bit addition, the accumulator rotates and flag instructions, the
// executor's own DAA, exchanges, the stack, ports and EI/DI.

#include <gtest/gtest.h>

#include "core/run_state.h"
#include "z80_test_support.h"

namespace navo::testing {
namespace {

using UnprefixedTest = Z80Test;

TEST_F(UnprefixedTest, RCountsEveryOpcodeFetchAndKeepsBit7) {
    struct Case {
        std::initializer_list<uint8_t> Code;
        uint8_t Before;
        uint8_t After;
    };
    const Case cases[] = {
        {{0x00}, 0x00, 0x01},                    // NOP
        {{0x00}, 0x7F, 0x00},                    // bits 0-6 wrap
        {{0x00}, 0xFF, 0x80},                    // bit 7 stays
        {{0xCB, 0x00}, 0x7E, 0x00},              // CB: two fetches
        {{0xED, 0x44}, 0x10, 0x12},              // ED
        {{0xDD, 0x21, 0, 0}, 0x90, 0x92},        // DD
        {{0xFD, 0xCB, 0x01, 0x06}, 0xFE, 0x81},  // FD CB d op: three
    };
    for (const Case& c : cases) {
        Load(0x0100, c.Code);
        m.Cpu.RegR = c.Before;
        Step();
        EXPECT_EQ(m.Cpu.RegR, c.After) << "R before " << int(c.Before);
    }
}

TEST_F(UnprefixedTest, LoadOfARegisterIntoItselfChangesNothing) {
    for (const uint8_t op : {0x40, 0x49, 0x52, 0x5B, 0x64, 0x6D, 0x7F}) {
        m.Cpu.RegA = 0x11, m.Cpu.RegB = 0x22, m.Cpu.RegC = 0x33, m.Cpu.RegD = 0x44;
        m.Cpu.RegE = 0x55, m.Cpu.RegH = 0x66, m.Cpu.RegL = 0x77, m.Cpu.RegF = 0xD7;
        const CpuState before = m.Cpu;
        Load(0x0100, {op});
        EXPECT_EQ(Step(), 4);
        EXPECT_EQ(m.Cpu.RegA, before.RegA);
        EXPECT_EQ(m.Cpu.BC(), before.BC());
        EXPECT_EQ(m.Cpu.DE(), before.DE());
        EXPECT_EQ(m.Cpu.HL(), before.HL());
        EXPECT_EQ(m.Cpu.RegF, before.RegF);
        EXPECT_EQ(m.Cpu.RegPC, 0x0101);
    }
}

TEST_F(UnprefixedTest, RegisterLoadsUseTheOpcodeFields) {
    m.Cpu.SetHL(0x9000);
    m.Mem.At(0x9000, 0) = 0xA5;
    m.Cpu.RegE = 0x3C;
    Load(0x0100, {0x7B, 0x46, 0x73, 0x36, 0x99, 0x2E, 0x01, 0x4E});  // LD A,E; LD B,(HL); LD (HL),E;
    Steps(3);                                                         // LD (HL),99h; LD L,1; LD C,(HL)
    EXPECT_EQ(m.Cpu.RegA, 0x3C);
    EXPECT_EQ(m.Cpu.RegB, 0xA5);
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x3C);
    Steps(3);
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x99);
    EXPECT_EQ(m.Cpu.HL(), 0x9001);
    EXPECT_EQ(m.Cpu.RegC, 0x00);
}

TEST_F(UnprefixedTest, WordLoadsAreLittleEndian) {
    m.Cpu.SetHL(0xBEEF);
    Load(0x0100, {0x22, 0x00, 0x90, 0x2A, 0x02, 0x90, 0x32, 0x04, 0x90, 0x3A, 0x00, 0x90});
    m.Mem.At(0x9002, 0) = 0x34;
    m.Mem.At(0x9003, 0) = 0x12;
    m.Cpu.RegA = 0x5A;
    Step();  // LD (9000h),HL
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0xEF);
    EXPECT_EQ(m.Mem.At(0x9001, 0), 0xBE);
    Step();  // LD HL,(9002h)
    EXPECT_EQ(m.Cpu.HL(), 0x1234);
    Step();  // LD (9004h),A
    EXPECT_EQ(m.Mem.At(0x9004, 0), 0x5A);
    Step();  // LD A,(9000h)
    EXPECT_EQ(m.Cpu.RegA, 0xEF);
}

TEST_F(UnprefixedTest, DjnzCountsDownAndJumpsWhileNotZero) {
    m.Cpu.RegB = 1;
    Load(0x0100, {0x10, 0xFE});
    EXPECT_EQ(Step(), 8);
    EXPECT_EQ(m.Cpu.RegB, 0);
    EXPECT_EQ(m.Cpu.RegPC, 0x0102);

    m.Cpu.RegB = 0;  // wraps to FFh and jumps (to itself here)
    Load(0x0100, {0x10, 0xFE});
    EXPECT_EQ(Step(), 13);
    EXPECT_EQ(m.Cpu.RegB, 0xFF);
    EXPECT_EQ(m.Cpu.RegPC, 0x0100);
}

TEST_F(UnprefixedTest, RelativeJumpsCountFromTheNextInstructionAndWrap) {
    Load(0x0100, {0x18, 0x10});
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x0112);
    Load(0x0100, {0x18, 0x80});
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x0082);
    Load(0xFFF0, {0x18, 0x7F});
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x0071);
}

TEST_F(UnprefixedTest, SkippedOperandsAreNeverRead) {
    // A data point on the operand bytes: operand fetches never test data points, and a
    // condition that is not met does not even read them (no wait states are charged).
    m.Run.DataPointsEnabled = true;
    m.Points.DataPoint[0] = {0x0101, false, true, false, false, 0, 0};
    m.Mem.WaitRead = 5;
    m.Cpu.RegF = FlagZ;
    Load(0x0100, {0x20, 0x10});  // JR NZ
    m.Run.Running = true;
    EXPECT_EQ(Step(), 7 + 5);
    EXPECT_EQ(m.Cpu.RegPC, 0x0102);
    EXPECT_TRUE(m.Run.Running);

    Load(0x0100, {0xC4, 0x00, 0x90});  // CALL NZ: not taken, nothing pushed
    m.Cpu.RegSP = 0x8000;
    EXPECT_EQ(Step(), 10 + 5);
    EXPECT_EQ(m.Cpu.RegSP, 0x8000);
    EXPECT_EQ(m.Cpu.RegPC, 0x0103);

    m.Cpu.RegF = 0;
    Load(0x0100, {0x20, 0x10});  // taken: the operand is read, still without a data-point test
    EXPECT_EQ(Step(), 12 + 2 * 5);
    EXPECT_EQ(m.Cpu.RegPC, 0x0112);
    EXPECT_TRUE(m.Run.Running);
}

TEST_F(UnprefixedTest, AddHLSetsOnlyCarryAndClearsN) {
    struct Case {
        uint16_t Hl, De;
        uint8_t FBefore;
        uint16_t Result;
        uint8_t FAfter;
    };
    const Case cases[] = {
        {0x0FFF, 0x0001, 0x00, 0x1000, 0x00},             // half carry out of bit 11: H not computed
        {0x0FFF, 0x0001, FlagH | FlagN | FlagC, 0x1000, FlagH},
        {0xFFFF, 0x0001, FlagS | FlagZ | FlagPV | 0x28 | FlagN, 0x0000, FlagS | FlagZ | FlagPV | 0x28 | FlagC},
        {0x8000, 0x8000, 0x00, 0x0000, FlagC},
    };
    for (const Case& c : cases) {
        m.Cpu.SetHL(c.Hl);
        m.Cpu.SetDE(c.De);
        m.Cpu.RegF = c.FBefore;
        Load(0x0100, {0x19});
        EXPECT_EQ(Step(), 11);
        EXPECT_EQ(m.Cpu.HL(), c.Result);
        EXPECT_EQ(m.Cpu.RegF, c.FAfter) << std::hex << c.Hl << "+" << c.De;
    }
    m.Cpu.SetHL(0x4321);  // ADD HL,HL doubles
    Load(0x0100, {0x29});
    Step();
    EXPECT_EQ(m.Cpu.HL(), 0x8642);
}

TEST_F(UnprefixedTest, AccumulatorRotatesAndFlagInstructions) {
    struct Case {
        uint8_t Op;
        uint8_t A, F;
        uint8_t AOut, FOut;
    };
    constexpr uint8_t kKeep = FlagS | FlagZ | FlagPV | 0x28;  // untouched by these
    const Case cases[] = {
        {0x07, 0x80, kKeep | FlagH | FlagN, 0x01, kKeep | FlagC},  // RLCA
        {0x07, 0x41, FlagC, 0x82, 0x00},
        {0x0F, 0x01, FlagH | FlagN, 0x80, FlagC},  // RRCA
        {0x0F, 0x80, FlagC | kKeep, 0x40, kKeep},
        {0x17, 0x80, 0x00, 0x00, FlagC},  // RLA: old C into bit 0
        {0x17, 0x40, FlagC, 0x81, 0x00},
        {0x1F, 0x01, 0x00, 0x00, FlagC},  // RRA: old C into bit 7
        {0x1F, 0x02, FlagC | kKeep, 0x81, kKeep},
        {0x2F, 0x5A, 0x00, 0xA5, FlagH | FlagN},  // CPL
        {0x2F, 0x00, kKeep | FlagC, 0xFF, kKeep | FlagC | FlagH | FlagN},
        {0x37, 0x12, FlagH | FlagN | kKeep, 0x12, kKeep | FlagC},  // SCF
        {0x3F, 0x12, FlagC | FlagN, 0x12, FlagH},                  // CCF: H = old C
        {0x3F, 0x12, FlagH | kKeep, 0x12, kKeep | FlagC},
    };
    for (const Case& c : cases) {
        m.Cpu.RegA = c.A;
        m.Cpu.RegF = c.F;
        Load(0x0100, {c.Op});
        Step();
        EXPECT_EQ(m.Cpu.RegA, c.AOut) << "op " << std::hex << int(c.Op) << " A " << int(c.A);
        EXPECT_EQ(m.Cpu.RegF, c.FOut) << "op " << std::hex << int(c.Op) << " A " << int(c.A);
    }
}

TEST_F(UnprefixedTest, DaaFollowsItsOwnAdjustment) {
    struct Case {
        uint8_t A, F;
        uint8_t AOut, FOut;
    };
    const Case cases[] = {
        // after an addition
        {0x9A, 0x00, 0x00, FlagH | FlagC | FlagZ | FlagPV},
        {0x99, FlagH | FlagC, 0xFF, FlagS | FlagH | FlagC | FlagPV},  // both adjustments from the flags
        {0x99, 0x00, 0x99, FlagS | FlagPV},
        {0x0F, 0x00, 0x15, FlagH},
        {0xFA, 0x00, 0x60, FlagH | FlagC | FlagPV},  // the low adjustment carries out of bit 7
        {0xA0, 0x28, 0x00, 0x28 | FlagZ | FlagPV | FlagC},
        // after a subtraction
        {0x9A, FlagN, 0x94, FlagN | FlagS | FlagH},
        {0x03, FlagN | FlagH, 0x9D, FlagN | FlagS | FlagH | FlagC},
        {0x66, FlagN | FlagC, 0x06, FlagN | FlagC | FlagPV},
        {0x15, FlagN, 0x15, FlagN},  // H ends clear when no low adjustment was made
    };
    for (const Case& c : cases) {
        m.Cpu.RegA = c.A;
        m.Cpu.RegF = c.F;
        Load(0x0100, {0x27});
        EXPECT_EQ(Step(), 4);
        EXPECT_EQ(m.Cpu.RegA, c.AOut) << "A " << std::hex << int(c.A) << " F " << int(c.F);
        EXPECT_EQ(m.Cpu.RegF, c.FOut) << "A " << std::hex << int(c.A) << " F " << int(c.F);
    }
}

// For packed decimal operands, ADD/SUB followed by DAA gives the decimal sum or difference
// with the decimal carry or borrow in C.
TEST_F(UnprefixedTest, DaaGivesDecimalSumsAndDifferences) {
    const auto bcd = [](int v) { return static_cast<uint8_t>((v / 10) * 16 + v % 10); };
    int failures = 0;
    for (int a = 0; a < 100 && failures < 5; ++a) {
        for (int b = 0; b < 100 && failures < 5; ++b) {
            for (const bool subtract : {false, true}) {
                m.Cpu.RegA = bcd(a);
                m.Cpu.RegB = bcd(b);
                Load(0x0100, {static_cast<uint8_t>(subtract ? 0x90 : 0x80), 0x27});  // ADD/SUB A,B; DAA
                Steps(2);
                const int exact = subtract ? a - b : a + b;
                const int wrapped = (exact + 100) % 100;
                const bool carry = subtract ? exact < 0 : exact > 99;
                if (m.Cpu.RegA != bcd(wrapped) || ((m.Cpu.RegF & FlagC) != 0) != carry ||
                    ((m.Cpu.RegF & FlagZ) != 0) != (wrapped == 0)) {
                    ++failures;
                    ADD_FAILURE() << a << (subtract ? " - " : " + ") << b << " gave A " << std::hex
                                  << int(m.Cpu.RegA) << " F " << int(m.Cpu.RegF);
                }
            }
        }
    }
}

TEST_F(UnprefixedTest, Exchanges) {
    m.Cpu.SetAF(0x1122);
    m.Cpu.RegAltA = 0x33, m.Cpu.RegAltF = 0x44;
    m.Cpu.SetBC(0x0102), m.Cpu.SetDE(0x0304), m.Cpu.SetHL(0x0506);
    m.Cpu.RegAltB = 0xA1, m.Cpu.RegAltC = 0xA2, m.Cpu.RegAltD = 0xA3;
    m.Cpu.RegAltE = 0xA4, m.Cpu.RegAltH = 0xA5, m.Cpu.RegAltL = 0xA6;
    Load(0x0100, {0x08, 0xD9, 0xEB});
    Step();  // EX AF,AF'
    EXPECT_EQ(m.Cpu.AF(), 0x3344);
    EXPECT_EQ(m.Cpu.RegAltA, 0x11);
    EXPECT_EQ(m.Cpu.RegAltF, 0x22);
    Step();  // EXX
    EXPECT_EQ(m.Cpu.BC(), 0xA1A2);
    EXPECT_EQ(m.Cpu.DE(), 0xA3A4);
    EXPECT_EQ(m.Cpu.HL(), 0xA5A6);
    EXPECT_EQ(m.Cpu.RegAltB, 0x01);
    EXPECT_EQ(m.Cpu.RegAltL, 0x06);
    EXPECT_EQ(m.Cpu.AF(), 0x3344);
    Step();  // EX DE,HL
    EXPECT_EQ(m.Cpu.DE(), 0xA5A6);
    EXPECT_EQ(m.Cpu.HL(), 0xA3A4);

    m.Cpu.RegSP = 0x8000;
    m.Mem.At(0x8000, 0) = 0x78;
    m.Mem.At(0x8001, 0) = 0x56;
    m.Cpu.SetHL(0x1234);
    Load(0x0100, {0xE3});  // EX (SP),HL
    EXPECT_EQ(Step(), 19);
    EXPECT_EQ(m.Cpu.HL(), 0x5678);
    EXPECT_EQ(m.Mem.At(0x8000, 0), 0x34);
    EXPECT_EQ(m.Mem.At(0x8001, 0), 0x12);
    EXPECT_EQ(m.Cpu.RegSP, 0x8000);
}

TEST_F(UnprefixedTest, PopAndPushAFKeepEveryBitOfF) {
    m.Cpu.RegSP = 0x8000;
    m.Mem.At(0x8000, 0) = 0xFF;  // F
    m.Mem.At(0x8001, 0) = 0x42;  // A
    Load(0x0100, {0xF1, 0xF5});
    Step();
    EXPECT_EQ(m.Cpu.RegF, 0xFF);
    EXPECT_EQ(m.Cpu.RegA, 0x42);
    m.Mem.At(0x8000, 0) = 0;
    m.Mem.At(0x8001, 0) = 0;
    Step();
    EXPECT_EQ(m.Mem.At(0x8000, 0), 0xFF);
    EXPECT_EQ(m.Mem.At(0x8001, 0), 0x42);
    EXPECT_EQ(m.Cpu.RegSP, 0x8000);
}

TEST_F(UnprefixedTest, StackPairsCallsAndReturns) {
    m.Cpu.RegSP = 0x8000;
    m.Cpu.SetBC(0x1234);
    Load(0x0100, {0xC5, 0xD1});  // PUSH BC; POP DE
    Steps(2);
    EXPECT_EQ(m.Cpu.DE(), 0x1234);
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0x12);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x34);

    Load(0x0100, {0xCD, 0x00, 0x20});  // CALL 2000h
    m.Mem.At(0x2000, 0) = 0xC9;        // RET
    EXPECT_EQ(Step(), 17);
    EXPECT_EQ(m.Cpu.RegPC, 0x2000);
    EXPECT_EQ(m.Cpu.RegSP, 0x7FFE);
    EXPECT_EQ(m.Mem.At(0x7FFE, 0), 0x03);
    EXPECT_EQ(m.Mem.At(0x7FFF, 0), 0x01);
    EXPECT_EQ(Step(), 10);
    EXPECT_EQ(m.Cpu.RegPC, 0x0103);
    EXPECT_EQ(m.Cpu.RegSP, 0x8000);

    for (int p = 0; p < 8; ++p) {  // RST p
        Load(0x0200, {static_cast<uint8_t>(0xC7 + p * 8)});
        Step();
        EXPECT_EQ(m.Cpu.RegPC, p * 8);
        EXPECT_EQ(m.Mem.At(m.Cpu.RegSP, 0), 0x01);
        EXPECT_EQ(m.Mem.At(m.Cpu.RegSP + 1, 0), 0x02);
    }
}

TEST_F(UnprefixedTest, ConditionalReturnPopsOnlyWhenTaken) {
    m.Cpu.RegSP = 0x8000;
    m.Mem.At(0x8000, 0) = 0x00;
    m.Mem.At(0x8001, 0) = 0x30;
    m.Cpu.RegF = FlagC;
    Load(0x0100, {0xD0});  // RET NC: not taken
    EXPECT_EQ(Step(), 5);
    EXPECT_EQ(m.Cpu.RegPC, 0x0101);
    EXPECT_EQ(m.Cpu.RegSP, 0x8000);
    Load(0x0100, {0xD8});  // RET C: taken
    EXPECT_EQ(Step(), 11);
    EXPECT_EQ(m.Cpu.RegPC, 0x3000);
    EXPECT_EQ(m.Cpu.RegSP, 0x8002);
}

TEST_F(UnprefixedTest, PortNumberIsTheOperandAlone) {
    ports.InValue[0x34] = 0x9C;
    m.Cpu.RegA = 0x12;
    Load(0x0100, {0xDB, 0x34, 0xD3, 0x56});
    EXPECT_EQ(Step(), 11);
    ASSERT_EQ(ports.Inputs.size(), 1u);
    EXPECT_EQ(ports.Inputs[0], 0x34);
    EXPECT_EQ(m.Cpu.RegA, 0x9C);
    EXPECT_EQ(Step(), 12);
    ASSERT_EQ(ports.Outputs.size(), 1u);
    EXPECT_EQ(ports.Outputs[0].Port, 0x56);
    EXPECT_EQ(ports.Outputs[0].Value, 0x9C);
}

TEST_F(UnprefixedTest, EiAndDi) {
    Load(0x0100, {0xFB, 0xF3});
    Step();
    EXPECT_EQ(m.Ints.IFF1, 1);
    EXPECT_EQ(m.Ints.IFF2, 1);
    EXPECT_TRUE(m.Ints.EIDelay);
    Step();  // DI leaves the delay alone
    EXPECT_EQ(m.Ints.IFF1, 0);
    EXPECT_EQ(m.Ints.IFF2, 0);
    EXPECT_TRUE(m.Ints.EIDelay);
}

TEST_F(UnprefixedTest, IncAndDecOfMemoryAndRegisters) {
    m.Cpu.SetHL(0x9000);
    m.Mem.At(0x9000, 0) = 0x7F;
    m.Cpu.RegF = FlagC;
    Load(0x0100, {0x34, 0x05});  // INC (HL); DEC B
    EXPECT_EQ(Step(), 12);
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0x80);
    EXPECT_EQ(m.Cpu.RegF, FlagS | FlagH | FlagPV | FlagC);
    m.Cpu.RegB = 0x00;
    Step();
    EXPECT_EQ(m.Cpu.RegB, 0xFF);
    EXPECT_EQ(m.Cpu.RegF, FlagS | FlagH | FlagN | FlagC);

    m.Cpu.SetBC(0x0000);
    m.Cpu.RegSP = 0x0000;
    Load(0x0100, {0x0B, 0x3B, 0x33});  // DEC BC; DEC SP; INC SP: wrap, no flags
    m.Cpu.RegF = 0;
    Steps(2);
    EXPECT_EQ(m.Cpu.BC(), 0xFFFF);
    EXPECT_EQ(m.Cpu.RegSP, 0xFFFF);
    Step();
    EXPECT_EQ(m.Cpu.RegSP, 0x0000);
    EXPECT_EQ(m.Cpu.RegF, 0);
}

TEST_F(UnprefixedTest, JumpsThroughHLAndLoadSP) {
    m.Cpu.SetHL(0x4567);
    Load(0x0100, {0xF9, 0xE9});
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(m.Cpu.RegSP, 0x4567);
    Step();
    EXPECT_EQ(m.Cpu.RegPC, 0x4567);
}

}  // namespace
}  // namespace navo::testing

// The shared processor routines: the eight-bit arithmetic helpers and their flags, the
// flag tables, register clearing and reset, and the fetch and stack helpers' wrap at 64 KB.

#include <gtest/gtest.h>

#include "core/alu.h"
#include "core/cpu_access.h"
#include "core/cpu_reset.h"
#include "core/flag_tables.h"
#include "z80_test_support.h"

namespace navo::testing {
namespace {

// Each row seeds A and F, runs one helper with V and compares both registers whole, so a flag
// wrongly kept fails as surely as one wrongly set. Rows that start with 28h in F show that bits
// 20h and 08h come through from F, whatever the result holds there.
TEST(AluHelpers, ResultsAndFlags) {
    enum Op { Add, Adc, Sub, Sbc, Cp, And, Xor, Or };
    struct Case {
        Op Kind;
        uint8_t A, V, F;
        uint8_t AOut, FOut;
    };
    // 80h + 80h gives 100h: A is 00 with Z and C, P/V is set because two negative numbers gave 0,
    // and H is clear as the low digits are 0 + 0. FFh + FFh with carry gives FFh without P/V,
    // since -1 - 1 + 1 = -1 is in range. For And, Xor and Or P/V is parity instead: F0h And 3Ch =
    // 30h has two bits set.
    const Case cases[] = {
        {Add, 0x7F, 0x01, 0x00, 0x80, FlagS | FlagH | FlagPV},
        {Add, 0xFF, 0x01, 0x00, 0x00, FlagZ | FlagH | FlagC},
        {Add, 0x80, 0x80, 0x28 | FlagN, 0x00, 0x28 | FlagZ | FlagPV | FlagC},
        {Adc, 0x0F, 0x00, FlagC, 0x10, FlagH},
        {Adc, 0x7F, 0x00, FlagC, 0x80, FlagS | FlagH | FlagPV},
        {Adc, 0xFF, 0xFF, FlagC, 0xFF, FlagS | FlagH | FlagC},
        {Sub, 0x80, 0x01, 0x00, 0x7F, FlagN | FlagH | FlagPV},
        {Sub, 0x00, 0x01, 0x28, 0xFF, 0x28 | FlagS | FlagN | FlagH | FlagC},
        {Sbc, 0x00, 0x00, FlagC, 0xFF, FlagS | FlagN | FlagH | FlagC},
        {Sbc, 0x80, 0x00, FlagC, 0x7F, FlagN | FlagH | FlagPV},
        {Cp, 0x42, 0x42, 0x00, 0x42, FlagZ | FlagN},
        {Cp, 0x42, 0x43, 0x28, 0x42, 0x28 | FlagS | FlagN | FlagH | FlagC},  // 20h/08h from F, not v
        {And, 0xF0, 0x3C, FlagN | FlagC, 0x30, FlagH | FlagPV},
        {And, 0x0F, 0xF0, 0x00, 0x00, FlagZ | FlagH | FlagPV},
        {Xor, 0xFF, 0x01, FlagH | FlagN | FlagC | 0x28, 0xFE, 0x28 | FlagS},
        {Xor, 0x55, 0x55, 0x00, 0x00, FlagZ | FlagPV},
        {Or, 0x01, 0x02, FlagH | FlagN | FlagC, 0x03, FlagPV},
    };
    for (const Case& c : cases) {
        CpuState cpu;
        cpu.RegA = c.A;
        cpu.RegF = c.F;
        switch (c.Kind) {
            case Add: AluAdd(cpu, c.V); break;
            case Adc: AluAdc(cpu, c.V); break;
            case Sub: AluSub(cpu, c.V); break;
            case Sbc: AluSbc(cpu, c.V); break;
            case Cp: AluCp(cpu, c.V); break;
            case And: AluAnd(cpu, c.V); break;
            case Xor: AluXor(cpu, c.V); break;
            case Or: AluOr(cpu, c.V); break;
        }
        // The Cp rows have AOut equal to A: a compare sets flags like a subtraction but must not
        // store the difference.
        EXPECT_EQ(cpu.RegA, c.AOut) << "op " << c.Kind << " " << std::hex << int(c.A) << ", " << int(c.V);
        EXPECT_EQ(cpu.RegF, c.FOut) << "op " << c.Kind << " " << std::hex << int(c.A) << ", " << int(c.V);
    }
}

// The helpers return the new value and change only F in the state. The second call of each pair
// starts from the F the first one left, so it also shows old flags going: 01h to 00 must drop the
// P/V and H that 80h to 7Fh set.
TEST(AluHelpers, IncrementAndDecrementKeepCarry) {
    CpuState cpu;
    cpu.RegF = FlagC | 0x28;
    EXPECT_EQ(AluInc(cpu, 0xFF), 0x00);
    EXPECT_EQ(cpu.RegF, FlagZ | FlagH | FlagC | 0x28);
    EXPECT_EQ(AluInc(cpu, 0x7F), 0x80);
    EXPECT_EQ(cpu.RegF, FlagS | FlagH | FlagPV | FlagC | 0x28);
    cpu.RegF = 0;
    EXPECT_EQ(AluDec(cpu, 0x80), 0x7F);
    EXPECT_EQ(cpu.RegF, FlagPV | FlagH | FlagN);
    EXPECT_EQ(AluDec(cpu, 0x01), 0x00);
    EXPECT_EQ(cpu.RegF, FlagZ | FlagN);
}

// 7Fh has bits 20h and 08h set and still gives 0 in SZTable, so the table carries S and Z alone
// and never copies those two bits from the value.
TEST(FlagTables, SignZeroAndParity) {
    EXPECT_EQ(SZTable[0x00], FlagZ);
    EXPECT_EQ(SZTable[0x7F], 0);
    EXPECT_EQ(SZTable[0x80], FlagS);
    EXPECT_EQ(ParityTable[0x00], FlagPV);
    EXPECT_EQ(ParityTable[0x01], 0);
    EXPECT_EQ(ParityTable[0xFF], FlagPV);
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(SZPTable[v], SzpOf(static_cast<uint8_t>(v))) << v;
        EXPECT_EQ(ParityFlag(static_cast<uint8_t>(v)), ParityTable[v]) << v;
    }
}

using ProcessorRoutines = Z80Test;

// Every register gets a value other than its reset value first, so one that is passed over shows.
TEST_F(ProcessorRoutines, ClearAndReset) {
    CpuState& c = m.Cpu;
    c.SetAF(0x1111), c.SetBC(0x2222), c.SetDE(0x3333), c.SetHL(0x4444);
    c.RegAltA = c.RegAltF = c.RegAltB = c.RegAltC = c.RegAltD = c.RegAltE = c.RegAltH = c.RegAltL = 0x55;
    c.RegIX = 0x6666, c.RegIY = 0x7777, c.RegI = 0x88, c.RegR = 0x99, c.RegSP = 0x1234;
    c.RegPC = 0x4321, c.InterruptMode = 2, c.RimSimMask = 0;
    m.Ints.IFF1 = 1, m.Ints.IFF2 = 1, m.Ints.EIDelay = true;
    ClearRegisters(c);
    EXPECT_EQ(c.RegPC, 0x4321);  // PC and the mode are not registers to clear
    EXPECT_EQ(c.InterruptMode, 2);
    // Reset does not leave everything at zero: A, F and SP end with all bits set, and RimSimMask
    // goes from 0 to 7.
    ResetCPU(m);
    EXPECT_EQ(c.RegA, 0xFF);
    EXPECT_EQ(c.RegF, 0xFF);
    EXPECT_EQ(c.RegSP, 0xFFFF);
    EXPECT_EQ(c.RegPC, 0x0000);
    EXPECT_EQ(c.BC(), 0);
    EXPECT_EQ(c.DE(), 0);
    EXPECT_EQ(c.HL(), 0);
    EXPECT_EQ(c.RegIX, 0);
    EXPECT_EQ(c.RegIY, 0);
    EXPECT_EQ(c.RegI, 0);
    EXPECT_EQ(c.RegR, 0);
    for (uint8_t alt : {c.RegAltA, c.RegAltF, c.RegAltB, c.RegAltC, c.RegAltD, c.RegAltE, c.RegAltH, c.RegAltL})
        EXPECT_EQ(alt, 0);
    EXPECT_EQ(c.InterruptMode, 0);
    EXPECT_EQ(c.RimSimMask, 7);
    EXPECT_EQ(m.Ints.IFF1, 0);
    EXPECT_EQ(m.Ints.IFF2, 0);
    EXPECT_TRUE(m.Ints.EIDelay);  // left alone
}

// Only the value 1 selects the 8080; 0, 2 and even -1 run the Z80, where B goes from 5 to 4. The
// displacement is 0, so the jump lands on the next instruction either way.
TEST_F(ProcessorRoutines, ExecuteStepChoosesTheProcessor) {
    struct Case {
        int16_t Set;
        uint8_t BAfter;  // 10h is DJNZ on the Z80 and does nothing on the 8080
    };
    for (const Case& c : {Case{0, 0x04}, Case{1, 0x05}, Case{2, 0x04}, Case{-1, 0x04}}) {
        m.InstructionSet = c.Set;
        m.Cpu.RegB = 0x05;
        Load(0x0100, {0x10, 0x00});
        // Were this count carried over, the 13 T-states of a taken DJNZ would come out as 112.
        m.TStates = 99;  // zeroed before the instruction
        const int32_t t = Step();
        EXPECT_EQ(m.Cpu.RegB, c.BAfter) << "instruction set " << c.Set;
        if (c.Set != 1) {
            EXPECT_EQ(t, 13) << "instruction set " << c.Set;
        }
    }
}

// The low byte comes from FFFFh and the high byte from 0000h, so PC has to wrap between the two
// reads and not only after them.
TEST_F(ProcessorRoutines, FetchAndStackWrapAt64K) {
    m.Mem.At(0xFFFF, 0) = 0x34;
    m.Mem.At(0x0000, 0) = 0x12;
    m.Cpu.RegPC = 0xFFFF;
    EXPECT_EQ(FetchWord(m), 0x1234);
    EXPECT_EQ(m.Cpu.RegPC, 0x0001);
    EXPECT_EQ(m.TStates, 6);

    // A push lowers SP before each write: from 0000h the high byte goes to FFFFh and the low byte
    // to FFFEh.
    m.Cpu.RegSP = 0x0000;
    m.Cpu.RegPC = 0xABCD;
    PushPC(m);
    EXPECT_EQ(m.Mem.At(0xFFFF, 0), 0xAB);
    EXPECT_EQ(m.Mem.At(0xFFFE, 0), 0xCD);
    EXPECT_EQ(m.Cpu.RegSP, 0xFFFE);

    m.Cpu.RegSP = 0xFFFF;  // POP across the top
    m.Mem.At(0xFFFF, 0) = 0x78;
    m.Mem.At(0x0000, 0) = 0x56;
    PopPC(m);
    EXPECT_EQ(m.Cpu.RegPC, 0x5678);
    EXPECT_EQ(m.Cpu.RegSP, 0x0001);

    // The displacement is a signed byte: FEh is 254 - 256 = -2.
    m.Mem.At(0x0100, 0) = 0xFE;
    m.Cpu.RegPC = 0x0100;
    EXPECT_EQ(FetchDisplacement(m), -2);
}

// The point sits on the second byte of the word first, where the read passes it without a stop,
// then on the first byte, where the same read stops the run.
TEST_F(ProcessorRoutines, WordAccessesTestTheWatchPointOfTheirFirstByteOnly) {
    m.Run.DataPointsEnabled = true;
    // The stop shows as Running going false, so it has to be true beforehand.
    m.Run.Running = true;
    m.Mem.At(0x8000, 0) = 0x34;
    m.Mem.At(0x8001, 0) = 0x12;
    m.Points.DataPoint[0] = {0x8001, false, true, false, true, 0, 0};
    EXPECT_EQ(ReadWord(m, 0x8000), 0x1234);
    WriteWord(m, 0x8000, 0x5678);
    EXPECT_TRUE(m.Run.Running);

    m.Points.DataPoint[0].Address = 0x8000;
    EXPECT_EQ(ReadWord(m, 0x8000), 0x5678);
    EXPECT_FALSE(m.Run.Running);
    // The message gives the whole word, not just the byte at the watched address.
    EXPECT_EQ(host.StatusText(), "Read 8000=5678 PC=0/0000");
}

}  // namespace
}  // namespace navo::testing

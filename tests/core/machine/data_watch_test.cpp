// Data watch points: which processor accesses they see, when they stop the machine, and
// the status texts of the stop.

#include <gtest/gtest.h>

#include "core/cpu_access.h"
#include "testkit/machine_fixture.h"

namespace navo::testing {
namespace {

// Runs a few instructions on a machine with data points enabled and checks whether it stops and
// which text it reports. A test fills entries through Point, places code and steps it; the access
// inside the instruction does the testing. A stop clears Running and adds to the status history,
// so Restart has to come before the next stop is examined.
class DataWatchTest : public MachineTest {
protected:
    DataWatchTest() {
        m.Run.DataPointsEnabled = true;
        m.Run.Running = true;
    }
    DataPointEntry& Point(int i) { return m.Points.DataPoint[i]; }
    void Restart() {
        m.Run.Running = true;
        host.StatusHistory.clear();
    }
};

TEST_F(DataWatchTest, ReadMatchStopsOnlyOnItsValue) {
    // The fields are address, read match, read enable, write match, write enable, read value and
    // write value. The first read finds 3Dh, not 3Eh, and goes on.
    Point(1) = {0x9000, true, true, false, false, 0x3E, 0};
    m.Mem.At(0x9000, 0) = 0x3D;
    Load(0x0100, {0x3A, 0x00, 0x90});  // LD A,(9000h)
    Step();
    EXPECT_TRUE(m.Run.Running);
    EXPECT_TRUE(host.StatusHistory.empty());

    m.Mem.At(0x9000, 0) = 0x3E;
    Load(0x0100, {0x3A, 0x00, 0x90});
    Step();
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(m.Cpu.RegA, 0x3E);  // the access completed
    // PC in the text is already past the three-byte instruction: 0100h + 3 = 0103h.
    EXPECT_EQ(host.StatusText(), "RMatch 9000=3E PC=0/0103");
    EXPECT_EQ(m.Run.Button, RunButton::Cont);
}

TEST_F(DataWatchTest, AMatchWithoutEnableNeverStops) {
    // Both match flags are set but both enables are clear: a match only narrows an enabled watch
    // and does not arm one.
    Point(0) = {0x9000, true, false, true, false, 0x00, 0x00};
    m.Cpu.SetHL(0x9000);
    Load(0x0100, {0x7E, 0x77});  // LD A,(HL); LD (HL),A
    Step();
    Step();
    EXPECT_TRUE(m.Run.Running);
}

TEST_F(DataWatchTest, WriteTextsAndTheBankOfPC) {
    m.Mem.SetLowerBank(2);
    Point(0) = {0x9000, false, false, false, true, 0, 0};
    m.Cpu.SetHL(0x9000);
    m.Cpu.RegA = 0x55;
    // The opcode goes straight into bank 2, because the fetch at 0100h comes from the selected
    // lower bank.
    m.Mem.At(0x0100, 2) = 0x77;  // LD (HL),A in bank 2
    m.Cpu.RegPC = 0x0100;
    Step();
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(host.StatusText(), "Write 9000=55 PC=2/0101");

    Restart();
    Point(0).WriteMatch = true;
    Point(0).WriteData = 0x56;
    m.Cpu.RegPC = 0x0100;
    // A still holds 55h here, so the write of 55h does not match 56h.
    Step();
    EXPECT_TRUE(m.Run.Running);
    m.Cpu.RegA = 0x56;
    m.Cpu.RegPC = 0x0100;
    Step();
    EXPECT_EQ(host.StatusText(), "WMatch 9000=56 PC=2/0101");
}

TEST_F(DataWatchTest, EveryEntryIsTestedAndTheLastHitWrites) {
    Point(0) = {0x9000, false, true, false, false, 0, 0};
    Point(2) = {0x9000, true, true, false, false, 0x07, 0};
    Point(3) = {0x9001, false, true, false, false, 0, 0};
    m.Mem.At(0x9000, 0) = 0x07;
    Load(0x0100, {0x3A, 0x00, 0x90});
    Step();
    // Entries 0 and 2 both hit, in table order, and each writes its text; entry 3 watches the next
    // address. The data has no leading zero, while PC has four digits.
    EXPECT_EQ(host.StatusHistory, (std::vector<std::string>{"Read 9000=7 PC=0/0103", "RMatch 9000=7 PC=0/0103"}));
}

TEST_F(DataWatchTest, NothingIsTestedWhileDisabled) {
    m.Run.DataPointsEnabled = false;
    Point(0) = {0x9000, false, true, false, true, 0, 0};
    m.Cpu.SetHL(0x9000);
    Load(0x0100, {0x7E, 0x77});
    Step();
    Step();
    EXPECT_TRUE(m.Run.Running);
}

TEST_F(DataWatchTest, StackPairsAreTestedAsWordsAtTheirLowAddress) {
    // PUSH takes SP from 8000h to 7FFEh, the watched address, and the whole word is reported once.
    // POP reads the same word before SP returns to 8000h.
    m.Cpu.RegSP = 0x8000;
    m.Cpu.SetBC(0x1234);
    Point(0) = {0x7FFE, false, true, false, true, 0, 0};
    Load(0x0100, {0xC5, 0xD1});  // PUSH BC; POP DE
    Step();
    EXPECT_EQ(host.StatusText(), "Write 7FFE=1234 PC=0/0101");
    Restart();
    Step();
    EXPECT_EQ(host.StatusText(), "Read 7FFE=1234 PC=0/0102");

    // Calls and returns do not test data points.
    Restart();
    // CALL pushes its return address to 7FFEh and RET reads it back, so both directions touch the
    // watched word without a stop.
    Load(0x0100, {0xCD, 0x00, 0x02});
    m.Mem.At(0x0200, 0) = 0xC9;
    Step();
    Step();
    EXPECT_TRUE(m.Run.Running);
    EXPECT_EQ(m.Cpu.RegPC, 0x0103);
}

TEST_F(DataWatchTest, WordWritesAreTestedBeforeTheyWriteAndStillComplete) {
    Point(0) = {0x9000, false, false, false, true, 0, 0};
    m.Cpu.SetHL(0xBEEF);
    Load(0x0100, {0x22, 0x00, 0x90});  // LD (9000h),HL
    Step();
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(host.StatusText(), "Write 9000=BEEF PC=0/0103");
    // The low byte goes to the lower address: BEEFh is stored as EFh, BEh.
    EXPECT_EQ(m.Mem.At(0x9000, 0), 0xEF);
    EXPECT_EQ(m.Mem.At(0x9001, 0), 0xBE);
}

TEST_F(DataWatchTest, AStopInsideAnInstructionIsRefreshedByTheRunLoop) {
    // DebugChecks is a summary of the run flags, so it is computed after the fixture has set
    // DataPointsEnabled.
    m.Run.DebugChecks = AnyDebugStopSet(m.Run);
    Point(0) = {0x9000, false, true, false, false, 0, 0};
    Load(0x0100, {0x3A, 0x00, 0x90, 0x00});
    RunPass(m);
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(m.Cpu.RegPC, 0x0103);
    EXPECT_EQ(host.StopRefreshes, (std::vector<RunButton>{RunButton::Cont}));

    // In single-step mode the run button keeps "Step".
    Restart();
    m.Run.SingleStep = true;
    // Ten steps are left, so the count does not run out in this pass. The button was Cont after
    // the first stop, and this stop has to set it to Step.
    m.Run.StepCounter = 10;
    Load(0x0100, {0x3A, 0x00, 0x90});
    RunPass(m);
    EXPECT_EQ(m.Run.Button, RunButton::Step);
}

}  // namespace
}  // namespace navo::testing

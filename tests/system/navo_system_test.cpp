// The assembled machine: its initialisation and reset reach the disks, the floppy
// controllers, the disassembler and the drop zone as well as the bus, and a DSfdc1 that
// resets the machine resets all of it.

#include "system/navo_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "testkit/fake_platform.h"

namespace navo {
namespace {

class NavoSystemTest : public ::testing::Test {
protected:
    NavoSystemTest() : sys(host) { sys.M.AttachPanel(&host); }

    // Leaves state behind in every part that initialisation or reset clears.
    void Dirty() {
        sys.M.Cpu.RegPC = 0x1234;
        sys.Disks.Drives[2].ImagePath = "b.dsk";
        sys.Disks.Request.Drive = 5;
        sys.Disks.Request.DMABank = 3;
        sys.Floppies.IntelFDC0.IoCompletePending = true;
        sys.Disasm.Symbols.AddSymbol("START", 0x100, 0, 0);
    }

    testing::FakePlatform host;
    NavoSystem sys;
};

TEST_F(NavoSystemTest, InitMachineReadsAndResetsEveryPart) {
    host.WriteSetting("IO", "IntelFDC0Drive0", "3");
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "navodrop.txt";
    std::ofstream(file) << "x";
    sys.Drops.TakeDrop({file.string()});
    ASSERT_EQ(sys.Drops.Count(), 1);
    Dirty();

    sys.InitMachine();

    EXPECT_EQ(sys.M.Cpu.RegPC, 0);
    EXPECT_EQ(host.StatusText(), "Stopped @ 0/0000");
    EXPECT_EQ(sys.Floppies.IntelFDC0.Drive(0), 3);             // the controllers read their settings
    EXPECT_EQ(sys.Disks.Drives[2].ImagePath, "");               // the disks were reset
    EXPECT_EQ(sys.Disks.Request.Drive, 1);                      // the disk interface too
    EXPECT_EQ(sys.Disks.Request.DMABank, 255);
    EXPECT_FALSE(sys.Floppies.IntelFDC0.IoCompletePending);     // and the controllers
    EXPECT_EQ(sys.Disasm.Symbols.SymbolCount(), 0);             // the disassembler starts afresh
    EXPECT_EQ(sys.Drops.Count(), 0);                            // the drop zone is empty
    std::filesystem::remove(file);
}

TEST_F(NavoSystemTest, ResetKeepsDrivesAndSymbolsAndResetsTheDiskSide) {
    sys.InitMachine();
    Dirty();

    sys.ResetCpuAndIo();

    EXPECT_EQ(sys.M.Cpu.RegPC, 0);
    EXPECT_EQ(sys.Disks.Request.Drive, 1);
    EXPECT_EQ(sys.Disks.Request.DMABank, 255);
    EXPECT_FALSE(sys.Floppies.IntelFDC0.IoCompletePending);
    EXPECT_EQ(sys.Disks.Drives[2].ImagePath, "b.dsk");
    EXPECT_EQ(sys.Disasm.Symbols.SymbolCount(), 1);
}

TEST_F(NavoSystemTest, ADsfdc1MachineResetResetsTheWholeMachine) {
    sys.InitMachine();
    Dirty();
    ASSERT_TRUE(sys.Floppies.DSfdc1.MachineReset);
    sys.Floppies.DSfdc1.MachineReset();
    EXPECT_EQ(sys.M.Cpu.RegPC, 0);
    EXPECT_EQ(sys.Disks.Request.Drive, 1);
    EXPECT_FALSE(sys.Floppies.IntelFDC0.IoCompletePending);
}

}  // namespace
}  // namespace navo

// The assembled machine: its initialisation and reset reach the disks, the floppy
// controllers, the disassembler and the drop zone as well as the bus, a DSfdc1 that
// resets the machine resets all of it, the real-hardware map's cassette ports reach
// the system's tape, and its flush of the outputs reaches the spoolers' files.

#include "system/navo_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "devices/spooler_console.h"
#include "testkit/fake_platform.h"
#include "testkit/file_bytes.h"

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

// The controllers take their stubs from the interrupt wiring, so the bus reads its settings
// first: read the other way round they would keep the wiring of before.
TEST_F(NavoSystemTest, InitMachineGivesTheIntellecControllersTheStubsTheSettingsAssign) {
    host.WriteSetting("InterruptAssignments", "IntelFDC0Interrupt", "30");
    host.WriteSetting("InterruptAssignments", "IntelFDC1Interrupt", "31");
    sys.InitMachine();
    EXPECT_EQ(sys.Floppies.IntelFDC0.InterruptStub(), 30);
    EXPECT_EQ(sys.Floppies.IntelFDC1.InterruptStub(), 31);

    host.WriteSetting("InterruptAssignments", "IntelFDC0Interrupt", "12");
    host.WriteSetting("InterruptAssignments", "IntelFDC1Interrupt", "-1");
    sys.InitMachine();
    EXPECT_EQ(sys.Floppies.IntelFDC0.InterruptStub(), 12);
    EXPECT_EQ(sys.Floppies.IntelFDC1.InterruptStub(), -1);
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

// What the machine holds when navo's window unloads is written, and the next start applies
// it again; none of it is written before.
TEST_F(NavoSystemTest, TheLiveValuesSavedAtExitAreAppliedAtTheNextStart) {
    sys.ApplyMainSettings();
    sys.Io.Router.SelectCPU(InstructionSet8080);  // as the menu or a guest's selector port
    sys.Io.Router.SelectIOMap(5);
    sys.Io.Router.SelectPortValue(0);
    sys.Io.Wait.D80ideIOWaitEnabled = false;
    sys.Disasm.UseZilogMnemonics = false;
    sys.Disks.Options.DiskClockCompare = 4;
    sys.Disks.SelectDisplayErrorMessages(false);
    sys.Drops.Naming.DropFor = kDropForIsis;
    sys.Io.Devices.ConsoleTypes[3] = ConsoleCRT;
    EXPECT_EQ(host.ReadSetting("Main", "InstructionSet", "none"), "none");

    sys.SaveSettingsAtExit();
    NavoSystem next(host);
    next.ApplyMainSettings();
    next.ApplyConsoleTypes();
    EXPECT_EQ(next.M.InstructionSet, InstructionSet8080);
    EXPECT_EQ(next.Io.Router.SystemIOmap, 5);
    EXPECT_EQ(next.Io.Router.UnusedPortValue, 0);
    EXPECT_FALSE(next.Io.Wait.D80ideIOWaitEnabled);
    EXPECT_FALSE(next.Disasm.UseZilogMnemonics);
    EXPECT_EQ(next.Disks.Options.DiskClockCompare, 4);
    EXPECT_FALSE(next.Disks.Options.DisplayDiskErrMsg);
    EXPECT_EQ(next.Drops.Naming.DropFor, kDropForIsis);
    EXPECT_EQ(next.Io.Devices.ConsoleTypes[3], ConsoleCRT);
}

// Status byte 0x81 with the default I/O properties and no tape; StatusValue 4 adds 0x04.
TEST_F(NavoSystemTest, TheRealHardwareMapReachesTheTapeWhoseSettingsLoadOnFirstUse) {
    sys.InitMachine();
    RealHardwareMap& map = sys.Boards.RealHard;
    ASSERT_EQ(map.Cassette, &sys.TapePorts);
    host.WriteSetting("Cassette", "StatusValue", "4");
    host.WriteSetting("Cassette", "Ascii", "True");

    EXPECT_EQ(map.RealHardIn(6), 0x85);  // the settings as the first use found them
    EXPECT_EQ(sys.Tape.StatusValue, 4);
    EXPECT_TRUE(sys.Tape.Line.Ascii);
    EXPECT_EQ(map.RealHardIn(7), 0x1A);  // no tape running: end of file
    EXPECT_EQ(map.RealHardIn(28), 0x00);  // no tape window: never ready
    host.WriteSetting("Cassette", "StatusValue", "0");
    EXPECT_EQ(map.RealHardIn(6), 0x85);  // loaded once, not on every use

    // A front end that makes the tape ready itself (navo's tape window) replaces the load.
    int uses = 0;
    sys.TapePorts.BeforeUse = [&] { ++uses; };
    sys.Tape.StatusValue = 0;
    EXPECT_EQ(map.RealHardIn(6), 0x81);
    uint8_t acr = 0xFD;
    map.RealHardOut(6, acr);
    EXPECT_EQ(uses, 2);
}

// No printer: the spooler's file destination alone.
struct NoPrinters : HostPrinters {
    std::vector<std::string> Printers() override { return {}; }
    std::string CurrentPrinter() override { return {}; }
    void SetCurrentPrinter(const std::string&) override {}
    bool PrintFile(const std::string&, const std::string&, const std::string&, std::string&) override { return false; }
};

// What the guest writes to a spool file waits in the file's buffer until the system flushes
// the outputs, as a front end does whenever the guest waits: then the file holds it, and a
// file that cannot take it (/dev/full) fails then, with its box and the host told, not only
// when the file closes.
TEST_F(NavoSystemTest, FlushOutputsPutsWhatTheSpoolersHoldInTheirFiles) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "navo_flush_spool.prn";
    struct Case {
        std::string path;
        bool fails;
    };
    const Case cases[] = {{file.string(), false}, {"/dev/full", true}};
    for (const Case& c : cases) {
        if (c.fails && !std::filesystem::exists(c.path)) continue;
        SCOPED_TRACE(c.path);
        NoPrinters printers;
        SpoolerConsole spooler(sys.M, sys.Io.Devices, 3, printers);
        sys.Io.Devices.ConsoleTypes[3] = ConsoleSpooler;
        sys.Io.Devices.AttachConsole(3, ConsoleSpooler, &spooler);
        spooler.Load();
        spooler.SetFileName(c.path);
        spooler.SelectDestination(SpoolToFile);
        spooler.Command();  // Open File
        ASSERT_TRUE(spooler.FileOpen);
        host.Boxes.clear();
        host.Failures.clear();
        for (uint8_t b : std::string("A>DIR\r\n")) spooler.OutPutByte(b);
        if (!c.fails) {
            EXPECT_EQ(testing::FileText(c.path), "") << "held in the buffer until the flush";
        }
        EXPECT_TRUE(host.Failures.empty());

        sys.FlushOutputs();

        if (c.fails) {
            EXPECT_FALSE(spooler.FileOpen);
            ASSERT_EQ(host.Boxes.size(), 1u);
            EXPECT_EQ(host.Boxes[0].Title, "Output to PRN Error");
            ASSERT_EQ(host.Failures.size(), 1u);
            EXPECT_TRUE(host.Failures[0].TakesNoMore);
        } else {
            EXPECT_TRUE(spooler.FileOpen);
            EXPECT_EQ(testing::FileText(c.path), "A>DIR\r\n");
            EXPECT_TRUE(host.Boxes.empty());
        }
        spooler.Unload();
        sys.Io.Devices.DetachConsole(&spooler);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace navo

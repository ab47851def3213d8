// The Intellec MDS, DSfdc1 and FIF controllers through the real-hardware map's ports,
// reached from the default map 2 as a remap sends them: parameter blocks in memory,
// sectors moved by DMA against the image's own bytes, results, ready changes, resets.

#include <gtest/gtest.h>

#include <random>

#include "core/cpu_reset.h"
#include "core/execute_step.h"
#include "core/interrupts.h"
#include "floppy_fixture.h"
#include "system/navo_system.h"

namespace navo {
namespace {

using testing::kSsSdSize;
using testing::kTrackBytes;
using testing::PatternImage;
using testing::ScratchDir;

// The program's assembled machine on a fake host, built before the helpers that use it.
struct AssembledMachine {
    testing::FakePlatform host;
    NavoSystem sys{host};
};

// The controllers of the program's assembled machine.
class ControllersTest : public ::testing::Test, protected AssembledMachine, protected testing::DiskHelpers {
protected:
    ControllersTest()
        : DiskHelpers(sys.M, sys.Disks),
          m(sys.M),
          io(sys.Io),
          disks(sys.Disks),
          boards(sys.Boards),
          floppies(sys.Floppies) {
        m.AttachPanel(&host);
        ClearRegisters(m.Cpu);
        ResetCPU(m);
        m.Run.SetYieldPeriod(65536);
        disks.AttachReports(&reports);
        disks.SetMaxDrives(4);
        disks.Options.DisplayDiskErrMsg = false;
        for (int d = 1; d <= 8; ++d) testing::SetSsSdGeometry(disks.Drives[d]);
        // Map 2 gives ports 00h-1Fh to the boards; the controllers' ports go there by remap.
        io.Router.ResetIORemapTables();
        for (int p : {0x2A, 0x5E}) Remap(p);
        for (int p = 0x30; p <= 0x3F; ++p) Remap(p);
        for (int p = 0x7C; p <= 0x7F; ++p) Remap(p);
        floppies.LoadIntellecFDCSettings();  // controller 0: double density, drives 1-4; 1: drives 5-8
    }
    ~ControllersTest() override { disks.AttachReports(nullptr); }

    void ResetMachine() { sys.ResetCpuAndIo(); }

    // Places bytes in bank 0 at the address and sets PC there.
    void Load(uint16_t address, std::initializer_list<uint8_t> bytes) {
        uint16_t a = address;
        for (uint8_t b : bytes) m.Mem.At(a++, 0) = b;
        m.Cpu.RegPC = address;
    }
    void Step() { ExecuteStep(m); }

    void Remap(int port) {
        io.Router.InPortRemap[port] = {static_cast<uint8_t>(port), IOMapRealHardware};
        io.Router.OutPortRemap[port] = {static_cast<uint8_t>(port), IOMapRealHardware};
    }
    void Out(uint8_t port, uint8_t v) { io.Router.OutPort(port, v); }
    uint8_t In(uint8_t port) { return io.Router.InPort(port); }
    void Poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) m.Mem.At(address++, 0) = b;
    }
    std::vector<uint8_t> Image(const std::string& path, std::size_t offset, std::size_t n) {
        const auto bytes = ScratchDir::Read(path);
        return {bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                bytes.begin() + static_cast<std::ptrdiff_t>(offset + n)};
    }
    static std::size_t Offset(int cylinder, int sector, std::size_t trackBytes = kTrackBytes) {
        return cylinder * trackBytes + static_cast<std::size_t>(sector - 1) * 128;
    }

    Machine& m;
    IoSystem& io;
    DiskSystem& disks;
    IoBoards& boards;
    FloppyControllers& floppies;
    testing::RecordingReports reports;
};

// ---- Intellec MDS -----------------------------------------------------------------------------

class IntellecTest : public ControllersTest {
protected:
    // Starts an operation of controller 0 from an IOPB at 0040h.
    uint8_t Operate(uint8_t instruction, uint8_t count, uint8_t track, uint8_t sector, uint16_t buffer,
                    uint8_t channel = 0) {
        Poke(0x0040, {channel, instruction, count, track, sector, static_cast<uint8_t>(buffer & 0xFF),
                      static_cast<uint8_t>(buffer >> 8)});
        Out(0x31, 0x40);
        Out(0x32, 0x00);
        EXPECT_EQ(In(0x31), kIntellecIoComplete);
        return In(0x33);
    }
};

TEST_F(IntellecTest, SectorRangesAndTransfers) {
    const std::string sd = MountBytes(1, "sd.dsk", PatternImage(kSsSdSize));
    testing::SetSsSdGeometry(disks.Drives[2]);
    disks.Drives[2].SectorsPerTrack = disks.Drives[2].SectorsPerTrack0 = disks.Drives[2].SectorsPerSystemTrack = 52;
    const std::string dd = MountBytes(2, "dd.dsk", PatternImage(77 * 52 * 128));
    EXPECT_EQ(In(0x31), kIntellecReadyChange);  // the mounts
    IntellecFdc& fdc = floppies.IntelFDC0;
    struct Case {
        const char* What;
        bool Double;
        uint8_t Instruction, Count, Track, Sector;
        uint8_t Result;
        int Moved;       // sectors moved to 1000h
        int FirstSector;  // of the image
    };
    const Case cases[] = {
        {"sector byte 33 is sector 1 in single density", false, 0x04, 1, 3, 33, 0x00, 1, 1},
        {"first 26, count 2: address error", false, 0x04, 2, 3, 26, 0x08, 0, 0},
        {"double density 50 to 52 on unit 1", true, 0x14, 3, 4, 50, 0x00, 3, 50},
        {"count 0 from sector 1: address error", false, 0x04, 0, 3, 1, 0x08, 0, 0},
        {"count 0 from sector 2 after a clean read", false, 0x04, 0, 3, 2, 0x00, 0, 0},
        {"cylinder beyond the disk", false, 0x04, 1, 90, 1, 0x0C, 0, 0},
        // A count of 0 from sector 2 moves nothing and reports the status the failed read left.
        {"count 0 from sector 2 after a failed read", false, 0x04, 0, 3, 2, 0x0C, 0, 0},
        {"count 0 verify from sector 9 after it", false, 0x05, 0, 3, 9, 0x0C, 0, 0},
    };
    for (const Case& c : cases) {
        fdc.SetDoubleDensity(c.Double);
        for (int i = 0; i < 4 * 128; ++i) m.Mem.At(0x1000 + i, 0) = 0xAA;
        EXPECT_EQ(Operate(c.Instruction, c.Count, c.Track, c.Sector, 0x1000), c.Result) << c.What;
        const std::size_t moved = static_cast<std::size_t>(c.Moved) * 128;
        if (c.Moved > 0) {
            const std::size_t track = c.Double ? 52 * 128 : kTrackBytes;
            EXPECT_EQ(MemoryAt(0x1000, moved), Image(c.Double ? dd : sd, Offset(c.Track, c.FirstSector, track), moved))
                << c.What;
        }
        EXPECT_EQ(MemoryAt(0x1000 + static_cast<uint32_t>(moved), 128), std::vector<uint8_t>(128, 0xAA)) << c.What;
        EXPECT_EQ(fdc.BufferAddress, 0x1000 + moved) << c.What;
    }
}

TEST_F(IntellecTest, VerifyWriteAndProtection) {
    const std::string a = MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    const std::string ro = MountBytes(2, "ro.dsk", PatternImage(kSsSdSize), true);
    EXPECT_EQ(In(0x31), kIntellecReadyChange);
    Poke(0x2000, {1, 2, 3});
    EXPECT_EQ(Operate(0x05, 2, 5, 1, 0x2000), 0x00);  // verify
    EXPECT_EQ(MemoryAt(0x2000, 3), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Operate(0x05, 1, 80, 1, 0x2000), 0x0C);  // verify still reports
    EXPECT_EQ(Operate(0x04, 1, 5, 1, 0x0000 + 0x2000, 0), 0x00);  // a read of a read-only disk is clean

    for (int i = 0; i < 256; ++i) m.Mem.At(0x3000 + i, 0) = static_cast<uint8_t>(255 - i);
    EXPECT_EQ(Operate(0x06, 2, 7, 9, 0x3000), 0x00);
    EXPECT_EQ(Image(a, Offset(7, 9), 256), MemoryAt(0x3000, 256));
    const auto before = ScratchDir::Read(ro);
    EXPECT_EQ(Operate(0x17, 1, 7, 9, 0x3000), 0x20);  // write deleted data on unit 1: protected
    EXPECT_EQ(ScratchDir::Read(ro), before);
    // A count of 0 from sector 2 reads the status the protected write left: only a write
    // sees the write-protect bit.
    EXPECT_EQ(Operate(0x16, 0, 7, 2, 0x3000), 0x20);
    EXPECT_EQ(Operate(0x14, 0, 7, 2, 0x3000), 0x00);
    EXPECT_EQ(ScratchDir::Read(ro), before);
}

TEST_F(IntellecTest, ResultsInterruptsAndReadyChanges) {
    IntellecFdc& fdc = floppies.IntelFDC0;
    fdc.SetDoubleDensity(false);
    EXPECT_EQ(In(0x30), 0x08);  // nothing ready, nothing pending
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    EXPECT_EQ(In(0x30), 0x0D);  // unit 0 ready; the ready change pends with stub -1
    EXPECT_EQ(In(0x31), kIntellecReadyChange);
    EXPECT_EQ(In(0x33), 0x40);
    EXPECT_EQ(In(0x30), 0x09);
    EXPECT_EQ(In(0x39), kIntellecIoComplete);  // controller 1 maps drives 5 to 8
    EXPECT_EQ(In(0x38) & 0x04, 0);

    MountBytes(9, "i.dsk", PatternImage(kSsSdSize));  // mapped by neither
    EXPECT_EQ(In(0x30) & 0x04, 0);
    EXPECT_EQ(In(0x38) & 0x04, 0);

    // With a stub the request and enable reach the interrupt controller.
    fdc.SetInterruptStub(20);
    Out(0x5E, 0x00);
    EXPECT_FALSE(fdc.InterruptsMasked());
    EXPECT_FALSE(floppies.IntelFDC1.InterruptsMasked());
    Poke(0x0040, {0x00, 0x00, 0, 0, 1, 0, 0});  // no operation: complete, no request
    Out(0x31, 0x40);
    Out(0x32, 0x00);
    EXPECT_FALSE(Pending(20));
    EXPECT_TRUE(fdc.IoCompletePending);
    Poke(0x0040, {0x00, 0x03, 0, 0, 1, 0, 0});  // recalibrate
    Out(0x32, 0x00);
    EXPECT_TRUE(Pending(20));
    EXPECT_TRUE(Enabled(20));
    EXPECT_EQ(In(0x30) & 0x04, 0x04);
    Out(0x33, 0xFF);  // StopOperation changes nothing
    EXPECT_TRUE(Pending(20));
    EXPECT_EQ(In(0x31), kIntellecIoComplete);
    EXPECT_EQ(In(0x33), 0x00);
    EXPECT_FALSE(Pending(20));
    Out(0x5E, 0x04);
    EXPECT_FALSE(Enabled(20));
    Poke(0x0040, {0x10, 0x03, 0, 0, 1, 0, 0});  // channel word bit 4: interrupt disabled
    Out(0x5E, 0x00);
    Out(0x32, 0x00);
    EXPECT_FALSE(Enabled(20));
    EXPECT_TRUE(Pending(20));

    // Not ready: the snapshot of the units still ready after the last acknowledged change.
    In(0x31);
    disks.UnmountDrive(1);
    EXPECT_EQ(In(0x31), kIntellecReadyChange);
    EXPECT_EQ(In(0x33), 0x00);

    // Reset with a mounted image: the first result is a ready change with the ready bits.
    MountBytes(2, "b.dsk", PatternImage(kSsSdSize));
    Out(0x36, 0);
    EXPECT_FALSE(Pending(20));
    EXPECT_EQ(In(0x31), kIntellecReadyChange);
    EXPECT_EQ(In(0x33), 0x80);
    EXPECT_EQ(In(0x31), kIntellecIoComplete);
}

TEST_F(IntellecTest, DoubleDensityBringsFourUnits) {
    IntellecFdc& fdc = floppies.IntelFDC0;
    fdc.SetDoubleDensity(true);
    EXPECT_TRUE(fdc.FourDrives);
    MountBytes(4, "d.dsk", PatternImage(kSsSdSize));
    EXPECT_EQ(In(0x30) & 0x70, 0x50);
    fdc.FourDrives = false;
    EXPECT_EQ(In(0x30) & 0x70, 0x10);
    EXPECT_TRUE(fdc.DoubleDensity());
}

TEST_F(IntellecTest, SettingsOutsideTheirRangeTakeTheDefaults) {
    host.WriteSetting("IO", "IntelFDC0DoubleDensity", "False");
    host.WriteSetting("IO", "IntelFDC0Drive1", "12");
    host.WriteSetting("IO", "IntelFDC0Drive2", "17");
    host.WriteSetting("IO", "IntelFDC1Drive0", "-1");
    floppies.LoadIntellecFDCSettings();
    EXPECT_FALSE(floppies.IntelFDC0.DoubleDensity());
    EXPECT_EQ(floppies.IntelFDC0.Drive(1), 12);
    EXPECT_EQ(floppies.IntelFDC0.Drive(2), 3);
    EXPECT_EQ(floppies.IntelFDC1.Drive(0), 5);
    floppies.SaveIntellecFDCSettings();
    EXPECT_EQ(host.ReadSetting("IO", "IntelFDC0DoubleDensity", ""), "False");
    EXPECT_EQ(host.ReadSetting("IO", "IntelFDC1Drive3", ""), "8");
}

// ---- DSfdc1 -----------------------------------------------------------------------------------

class DSfdc1Test : public ControllersTest {
protected:
    DSfdc1Test() {
        floppies.DSfdc1.MachineReset = [this] {
            ++resets;
            ResetMachine();
        };
    }
    void SetDma(uint16_t a) {
        Out(0x7D, static_cast<uint8_t>(a & 0xFF));
        Out(0x7E, static_cast<uint8_t>(a >> 8));
    }
    int resets = 0;
};

TEST_F(DSfdc1Test, ReadsWalkThroughMemory) {
    const std::string a = MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    DSfdc1Controller& c = floppies.DSfdc1;
    Out(0x7C, 0xF0);  // home all units
    Poke(0x1000, {0, 5, 0x99});
    SetDma(0x1000);
    Out(0x7F, 0x40);
    EXPECT_EQ(In(0x7F), 0x0E);  // finished, track 0, command seen
    EXPECT_EQ(MemoryAt(0x1003, 128), Image(a, Offset(0, 5), 128));
    EXPECT_EQ(c.DMAAddress(), 0x1083u);
    // The next header follows the record: 131-byte steps.
    Poke(0x1083, {0, 6, 0});
    Out(0x7F, 0x40);
    EXPECT_EQ(MemoryAt(0x1086, 128), Image(a, Offset(0, 6), 128));
    // A header for another track is refused: step first.
    Poke(0x1106, {1, 1, 0});
    Out(0x7F, 0x40);
    EXPECT_EQ(In(0x7F), 0x1E);
    EXPECT_EQ(c.DMAAddress(), 0x1109u);
    Out(0x7F, 0x06);  // step in
    EXPECT_EQ(c.UnitTrack(0), 1);
    SetDma(0x1106);
    Out(0x7F, 0x40);
    EXPECT_EQ(In(0x7F), 0x0A);
    EXPECT_EQ(MemoryAt(0x1109, 128), Image(a, Offset(1, 1), 128));
    // 48h selects unit 0 and reads nothing.
    SetDma(0x2000);
    Out(0x7F, 0x48);
    EXPECT_EQ(c.DMAAddress(), 0x2000u);
    EXPECT_EQ(In(0x7E), 0x00);
    EXPECT_EQ(In(0x7D), 0x00);
    EXPECT_EQ(resets, 0);
}

TEST_F(DSfdc1Test, StepsStayWithinTheTracks) {
    for (int i = 0; i < 80; ++i) Out(0x7F, 0x06);
    EXPECT_EQ(floppies.DSfdc1.UnitTrack(0), 76);
    EXPECT_EQ(In(0x7F) & 0x04, 0);
    Out(0x7F, 0x1A);  // select unit 1, step out at track 0
    EXPECT_EQ(floppies.DSfdc1.CurrentUnit(), 1);
    EXPECT_EQ(floppies.DSfdc1.UnitTrack(1), 0);
    EXPECT_EQ(In(0x7F) & 0x04, 0x04);
}

TEST_F(DSfdc1Test, WritesAndTheMicrocodeOption) {
    const std::string a = MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    Poke(0x3000, {0, 2, 0});
    for (int i = 0; i < 128; ++i) m.Mem.At(0x3003 + i, 0) = 0x5A;
    floppies.DSfdc1.FDCOptions = kDsfdc1MicrocodeOn;
    SetDma(0x3000);
    Out(0x7F, 0x80);
    EXPECT_EQ(In(0x7F) & 0x08, 0x08);
    EXPECT_EQ(floppies.DSfdc1.DMAAddress(), 0x3000u);
    const auto pattern = PatternImage(kSsSdSize);
    EXPECT_EQ(Image(a, Offset(0, 2), 128),
              std::vector<uint8_t>(pattern.begin() + Offset(0, 2), pattern.begin() + Offset(0, 3)));
    floppies.DSfdc1.FDCOptions = 0;
    Out(0x7F, 0x80);
    EXPECT_EQ(Image(a, Offset(0, 2), 128), std::vector<uint8_t>(128, 0x5A));
    // A write to a protected image: error and write error.
    disks.UnmountDrive(1);
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize), true);
    SetDma(0x3000);
    Out(0x7F, 0x80);
    EXPECT_EQ(In(0x7F) & 0x89, 0x81);
}

TEST_F(DSfdc1Test, BootOnReset) {
    DSfdc1Controller& c = floppies.DSfdc1;
    c.FDCOptions = kDsfdc1BootOnReset;
    Out(0x7C, 0x01);
    EXPECT_EQ(In(0x7F), 0x1E);  // the unit is empty
    const std::string a = MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    SetDma(0x4000);
    Out(0x7C, 0x01);
    EXPECT_EQ(In(0x7F) & 0x88, 0x08);
    EXPECT_EQ(MemoryAt(0x0000, 128), Image(a, Offset(0, 1), 128));
    EXPECT_EQ(c.DMAAddress(), 0x4000u);
    // The bootstrap bit alone also loads it.
    m.Mem.At(0, 0) = 0xEE;
    c.FDCOptions = 0;
    Out(0x7C, 0x02);
    EXPECT_EQ(MemoryAt(0x0000, 1), Image(a, 0, 1));
}

TEST_F(DSfdc1Test, ARegisterReadResetsTheMachineAfterTheInstruction) {
    floppies.DSfdc1.FDCOptions = kDsfdc1ResetOnDMAlow;
    EXPECT_EQ(In(0x7E), 0x00);
    EXPECT_EQ(resets, 0);
    m.Cpu.RegB = 0x12;
    Load(0x0200, {0xDB, 0x7D, 0x00});  // IN A,(7Dh)
    Step();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(m.Cpu.RegPC, 0x0000);  // the reset's PC, not the instruction's next address
    EXPECT_EQ(m.Cpu.RegA, 0x00);
    floppies.DSfdc1.FDCOptions = kDsfdc1ResetOnDMAhigh;
    EXPECT_EQ(In(0x7D), 0x00);
    EXPECT_EQ(In(0x7E), 0x00);
    EXPECT_EQ(resets, 2);
}

// ---- FIF --------------------------------------------------------------------------------------

class FifTest : public ControllersTest {
protected:
    // A block at `address`: command and unit select, cylinder, sector, buffer.
    void Block(uint16_t address, uint8_t select, uint8_t cylinder, uint8_t sector, uint16_t buffer) {
        Poke(address, {select, 0x00, 0x00, cylinder, sector, static_cast<uint8_t>(buffer & 0xFF),
                       static_cast<uint8_t>(buffer >> 8)});
    }
    uint8_t Code(uint16_t address) { return m.Mem.At(address + 1, 0); }
};

TEST_F(FifTest, BlocksAndTheirCodes) {
    const std::string a = MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    const std::string ro = MountBytes(2, "ro.dsk", PatternImage(kSsSdSize), true);
    struct Case {
        const char* What;
        uint8_t Select, Cylinder, Sector;
        uint8_t Code;
        bool Moved;
    };
    const Case cases[] = {
        {"read unit 0", 0x21, 4, 3, 0x01, true},
        {"two units selected", 0x23, 4, 3, 0x02, false},
        {"sector 27", 0x21, 4, 27, 0x08, false},
        {"sector 0", 0x21, 4, 0, 0x08, false},
        {"write to a protected image", 0x12, 4, 3, 0xA2, false},
        {"read of a drive without an image", 0x24, 4, 3, 0xA1, false},
        {"cylinder beyond the disk: the record-not-found bit comes first", 0x21, 90, 3, 0x92, false},
        {"block command 0", 0x01, 4, 3, 0x01, false},
        {"block command 7", 0x71, 4, 3, 0x01, false},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 128; ++i) m.Mem.At(0x5000 + i, 0) = 0xAA;
        Block(0x0080, c.Select, c.Cylinder, c.Sector, 0x5000);
        Out(0x2A, 0x00);
        EXPECT_EQ(Code(0x0080), c.Code) << c.What;
        EXPECT_EQ(MemoryAt(0x5000, 128), c.Moved ? Image(a, Offset(c.Cylinder, c.Sector), 128)
                                                 : std::vector<uint8_t>(128, 0xAA))
            << c.What;
    }
    EXPECT_EQ(In(0x2A), 0x00);
    // A write of unit 0.
    for (int i = 0; i < 128; ++i) m.Mem.At(0x5000 + i, 0) = static_cast<uint8_t>(i * 3);
    Block(0x0080, 0x11, 9, 26, 0x5000);
    Out(0x2A, 0x00);
    EXPECT_EQ(Code(0x0080), 0x01);
    EXPECT_EQ(Image(a, Offset(9, 26), 128), MemoryAt(0x5000, 128));
}

TEST_F(FifTest, TheBlockTableAndInterrupts) {
    MountBytes(1, "a.dsk", PatternImage(kSsSdSize));
    FifController& fif = floppies.FIF0;
    Block(0x1000, 0x31, 0, 1, 0);  // entry 1 at first: block command 3, an interrupt
    Out(0x2A, 0x01);
    EXPECT_EQ(Code(0x1000), 0x01);
    EXPECT_TRUE(fif.LocalInterruptRequest);
    Out(0x2A, 0x11);
    Out(0x2A, 0x00);
    Out(0x2A, 0x20);
    EXPECT_EQ(fif.BlockTable[1], 0x2000u);
    Block(0x2000, 0x21, 1, 1, 0x6000);
    Out(0x2A, 0x01);
    EXPECT_EQ(Code(0x2000), 0x01);
    EXPECT_EQ(Code(0x1000), 0x01);
    // A unit command changes nothing the guest sees; a reset drops the request.
    Out(0x2A, 0x21);
    ResetMachine();
    EXPECT_FALSE(fif.LocalInterruptRequest);
    EXPECT_EQ(fif.BlockTable[1], 0x2000u);
    // With a stub the request reaches the interrupt controller.
    fif.SetInterruptStub(22);
    Block(0x0080, 0x05, 0, 0, 0);  // no unit: no request
    Out(0x2A, 0x00);
    EXPECT_EQ(Code(0x0080), 0x02);
    EXPECT_FALSE(Pending(22));
    Block(0x0080, 0x21, 0, 99, 0);  // a refused sector still requests
    Out(0x2A, 0x00);
    EXPECT_TRUE(Pending(22));
}


// ---- Nonsense from the guest ------------------------------------------------------------------

// Random bytes at every controller port, over memory full of random parameter blocks,
// headers and command blocks, with every mapped drive read-only: nothing breaks, no
// image changes, and the DSfdc1's heads stay on the disk.
TEST_F(ControllersTest, RandomPortTrafficChangesNoProtectedImage) {
    std::vector<std::string> paths;
    for (int d = 1; d <= 8; ++d)
        paths.push_back(MountBytes(d, "d" + std::to_string(d) + ".dsk", PatternImage(kSsSdSize), true));
    int resets = 0;
    floppies.DSfdc1.MachineReset = [&resets] { ++resets; };
    std::mt19937 random(15);
    // Mostly small numbers and command-like bytes, so that many blocks are nearly valid.
    constexpr uint8_t kLikely[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0A, 0x11, 0x12, 0x14,
                                   0x16, 0x1A, 0x21, 0x22, 0x24, 0x28, 0x40, 0x48, 0x80, 0x8A, 0xF0, 0xFF};
    auto byte = [&random, &kLikely] {
        const uint32_t r = random();
        return (r & 3) == 0 ? static_cast<uint8_t>(r >> 8) : kLikely[(r >> 8) % std::size(kLikely)];
    };
    std::vector<uint8_t> ports = {0x2A, 0x5E, 0x7C, 0x7D, 0x7E, 0x7F};
    for (int p = 0x30; p <= 0x3F; ++p) ports.push_back(static_cast<uint8_t>(p));
    for (int i = 0; i < 20000; ++i) {
        if (i % 500 == 0) {
            for (uint32_t a = 0; a < 0x10000; ++a) m.Mem.At(a, 0) = byte();
            floppies.DSfdc1.FDCOptions = byte();
            floppies.IntelFDC0.SetDoubleDensity((i / 500) % 2 == 0);
        }
        const uint8_t port = ports[random() % ports.size()];
        if ((random() & 1) != 0) {
            Out(port, byte());
        } else {
            In(port);
        }
    }
    for (int d = 1; d <= 8; ++d)
        EXPECT_EQ(ScratchDir::Read(paths[static_cast<std::size_t>(d - 1)]), PatternImage(kSsSdSize)) << "drive " << d;
    for (int unit = 0; unit < 4; ++unit) {
        EXPECT_GE(floppies.DSfdc1.UnitTrack(unit), 0);
        EXPECT_LE(floppies.DSfdc1.UnitTrack(unit), 76);
    }
    EXPECT_GT(resets, 0);  // the register reads that reset the machine were reached
}

}  // namespace
}  // namespace navo

// The boot of drive A:: the sector test, the loading by DMA and its end at FFFFh.

#include <gtest/gtest.h>

#include "cpm_system_disk.h"
#include "disk_fixture.h"
#include "disks/disk_boot.h"
#include "iobus/bus_reset.h"

namespace navo {
namespace {

using testing::PatternImage;

class DiskBootTest : public testing::DiskTest {
protected:
    // The boot with the machine reset as the assembled machine resets it.
    BootOutcome Boot(const BootValues& b) {
        return BootDriveA(m, disks, b, [this] {
            disks.ResetDiskInterface();
            ResetBus(m, io);
        });
    }
};

TEST_F(DiskBootTest, LoadsTheBootSectorsAndSetsPc) {
    const auto image = PatternImage(160 * 72 * 128);
    MountBytes(1, "a.dsk", image);
    m.Cpu.RegA = 0x55;
    BootValues b;
    b.BootSector = 6, b.BootLength = 2, b.BootLoadAddress = 0x100, b.BootExecAddress = 0x123, b.BootBank = 2;
    const BootOutcome out = Boot(b);
    EXPECT_EQ(out.Result, BootResult::Loaded);
    EXPECT_EQ(m.Cpu.RegPC, 0x123);
    EXPECT_EQ(m.Cpu.RegA, 0xFF);  // reset
    EXPECT_EQ(m.Mem.LowerBank(), 2);
    EXPECT_EQ(m.Mem.BankSelect(), 0x04);
    EXPECT_EQ(MemoryAt(0x100, 256, 2), std::vector<uint8_t>(image.begin() + 5 * 128, image.begin() + 7 * 128));
    EXPECT_EQ(disks.Request.DMABank, 255);
}

TEST_F(DiskBootTest, LoadingStopsAtTheEndOfMemory) {
    const auto image = PatternImage(160 * 72 * 128);
    MountBytes(1, "a.dsk", image);
    BootValues b;
    b.BootLength = 3, b.BootLoadAddress = 0xFF00, b.BootExecAddress = 0xFF00;
    EXPECT_EQ(Boot(b).Result, BootResult::Loaded);
    EXPECT_EQ(disks.Request.Sector, 8);  // sectors 6 and 7 loaded
    EXPECT_EQ(MemoryAt(0xFF00, 256), std::vector<uint8_t>(image.begin() + 5 * 128, image.begin() + 7 * 128));
    EXPECT_EQ(MemoryAt(0x0000, 16), std::vector<uint8_t>(16, 0));
}

TEST_F(DiskBootTest, AnEmptyDiskIsNotBootableAndNothingChanges) {
    auto image = PatternImage(160 * 72 * 128);
    std::fill(image.begin() + 5 * 128, image.begin() + 6 * 128, 0xE5);
    const std::string path = MountBytes(1, "blank.dsk", image);
    m.Cpu.RegA = 0x55;
    const BootOutcome out = Boot(BootValues{});
    EXPECT_EQ(out.Result, BootResult::NotBootable);
    EXPECT_EQ(out.Message, "Sector 6 of Disk in Drive A: is not bootable\r\n" + path);
    EXPECT_EQ(m.Cpu.RegA, 0x55);
    EXPECT_EQ(MemoryAt(0x100, 4), std::vector<uint8_t>(4, 0));
}

// The boot sector decides: a blank one (four E5h bytes first) or one holding a single
// value in every byte (a blank, zero-filled or erased image, which would run NOPs or
// RST 38h for ever) is not bootable and changes nothing; the system disk's loader, or any
// sector with one byte that differs, boots.
TEST_F(DiskBootTest, ABootSectorOfOneValueIsNotBootable) {
    const std::vector<uint8_t> track = testing::CpmBootTrack();
    const std::vector<uint8_t> loader(track.begin() + 5 * 128, track.begin() + 6 * 128);
    // A sector of one value, but for the byte at `at` (none when 0) holding `other`.
    const auto filled = [](uint8_t value, std::size_t at = 0, uint8_t other = 0) {
        std::vector<uint8_t> sector(128, value);
        if (at != 0) sector[at] = other;
        return sector;
    };
    std::vector<uint8_t> e5ThenData = loader;
    std::fill_n(e5ThenData.begin(), 4, 0xE5);
    const struct {
        const char* Name;
        std::vector<uint8_t> Sector;
        BootResult Result;
    } rows[] = {
        {"all 00h", filled(0x00), BootResult::NotBootable},
        {"all FFh", filled(0xFF), BootResult::NotBootable},
        {"all E5h", filled(0xE5), BootResult::NotBootable},
        {"all 76h (HALT)", filled(0x76), BootResult::NotBootable},
        {"four E5h, then a loader", e5ThenData, BootResult::NotBootable},
        {"the system disk's loader", loader, BootResult::Loaded},
        {"00h but the last byte", filled(0x00, 127, 0xC9), BootResult::Loaded},
        {"FFh but the second byte", filled(0xFF, 1, 0xFE), BootResult::Loaded},
        {"E5h but the fourth byte", filled(0xE5, 3, 0xE4), BootResult::Loaded},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        std::vector<uint8_t> image(160 * 72 * 128, row.Sector[0]);
        std::copy(row.Sector.begin(), row.Sector.end(), image.begin() + 5 * 128);
        const std::string path = MountBytes(1, "a.dsk", image);
        m.Cpu.RegA = 0x55;
        for (uint32_t a = 0x100; a < 0x180; ++a) m.Mem.At(a, 0) = 0x99;
        const BootOutcome out = Boot(BootValues{});
        EXPECT_EQ(out.Result, row.Result);
        if (row.Result == BootResult::NotBootable) {
            EXPECT_EQ(out.Message, "Sector 6 of Disk in Drive A: is not bootable\r\n" + path);
            EXPECT_EQ(m.Cpu.RegA, 0x55);  // not reset
            EXPECT_EQ(MemoryAt(0x100, 128), std::vector<uint8_t>(128, 0x99));
        } else {
            EXPECT_EQ(MemoryAt(0x100, 128), row.Sector);
            EXPECT_EQ(m.Cpu.RegPC, 0x100);
        }
        disks.UnmountDrive(1);
    }
}

// A raw image that ends before the end of the boot sector (empty, or cut short before or
// inside it) holds no whole boot loader, though the sector reads (as zeros past the end);
// one that holds the whole sector boots.
TEST_F(DiskBootTest, ABootSectorNotWhollyInTheImageIsNotBootable) {
    struct Case {
        std::size_t Size;
        BootResult Result;
    };
    for (const Case c : {Case{0, BootResult::NotBootable}, Case{5 * 128, BootResult::NotBootable},
                         Case{5 * 128 + 1, BootResult::NotBootable}, Case{6 * 128 - 1, BootResult::NotBootable},
                         Case{6 * 128, BootResult::Loaded}}) {
        SCOPED_TRACE(c.Size);
        const std::string path = MountBytes(1, "short.dsk", PatternImage(c.Size));
        m.Cpu.RegA = 0x55;
        const BootOutcome out = Boot(BootValues{});
        EXPECT_EQ(out.Result, c.Result);
        if (c.Result == BootResult::NotBootable) {
            EXPECT_EQ(out.Message, "Sector 6 of Disk in Drive A: is not bootable\r\n" + path);
            EXPECT_EQ(m.Cpu.RegA, 0x55);  // not reset
        }
        disks.UnmountDrive(1);
    }
    // Other reads past the end keep reading zeros.
    MountBytes(1, "short.dsk", PatternImage(6 * 128));
    BootValues b;
    b.BootLength = 2;
    for (uint32_t a = 0x180; a < 0x200; ++a) m.Mem.At(a, 0) = 0x99;
    EXPECT_EQ(Boot(b).Result, BootResult::Loaded);
    EXPECT_EQ(MemoryAt(0x180, 128), std::vector<uint8_t>(128, 0));
}

TEST_F(DiskBootTest, AnUnreadableSectorSaysWhich) {
    BootOutcome out = Boot(BootValues{});
    EXPECT_EQ(out.Result, BootResult::ReadFailed);
    EXPECT_EQ(out.Message, "Not able to read Sector 6 of Disk in Drive A:");
    MountBytes(1, "a.dsk", PatternImage(1024));
    BootValues b;
    b.BootSector = 73;
    EXPECT_EQ(Boot(b).Result, BootResult::ReadFailed);
    EXPECT_EQ(MaxBootSector(disks), 72);
}

TEST_F(DiskBootTest, AFailureWhileLoadingIsUnableToBoot) {
    MountBytes(1, "a.dsk", PatternImage(160 * 72 * 128));
    BootValues b;
    b.BootSector = 72, b.BootLength = 2;  // the second sector is past the track
    const BootOutcome out = Boot(b);
    EXPECT_EQ(out.Result, BootResult::LoadFailed);
    EXPECT_EQ(out.Message, "Unable to Boot");
}

}  // namespace
}  // namespace navo

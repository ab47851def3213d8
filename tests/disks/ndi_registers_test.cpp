// The register file of the native disk interface, its reset and the native map's ports.

#include <gtest/gtest.h>

#include "disk_fixture.h"
#include "disks/disk_codes.h"

namespace navo {
namespace {

using testing::PatternImage;

class NdiRegistersTest : public testing::DiskTest {
protected:
    void Write(uint8_t reg, int index, uint8_t v) { disks.DiskPortOut(reg, index, v); }
    uint8_t Read(uint8_t reg, int index = 0) { return disks.DiskPortIn(reg, index); }
    bool Flag(GeoField f) const { return disks.Active.BiosOverride[static_cast<int>(f)]; }
};

TEST_F(NdiRegistersTest, WordRegistersTakeTheLowByteFirst) {
    Write(16, 0, 0x34);
    Write(16, 1, 0x12);
    EXPECT_EQ(disks.Request.DMAAddress, 0x1234);
    EXPECT_EQ(Read(16, 1), 0x12);
    Write(16, 1, 0x12);
    Write(16, 0, 0x34);
    EXPECT_EQ(disks.Request.DMAAddress, 0x0034);
}

TEST_F(NdiRegistersTest, ByteAndSpecialRegisters) {
    Write(24, 0, 5);
    EXPECT_EQ(Read(24), 5);
    EXPECT_EQ(disks.Request.Drive, 6);
    Write(161, 0, 0);
    EXPECT_EQ(disks.Active.Heads, 1);
    Write(152, 0, 9);
    Write(152, 0, 17);
    EXPECT_EQ(disks.Request.MaxDrives, 9);
    Write(165, 0, 2);
    EXPECT_EQ(disks.Active.LogSecSize, 512);
    EXPECT_EQ(Read(165), 2);
    Write(167, 0, 0x2C);
    Write(167, 1, 0x01);  // 300
    EXPECT_EQ(Read(165), 255);
    Write(154, 0, 0x81);
    Write(154, 1, 0x7F);
    EXPECT_EQ(disks.Active.Flag00, 0x81);
    EXPECT_EQ(Read(154, 1), 0);
    Write(33, 0, 0x1FF & 0xFF);
    EXPECT_EQ(Read(33), 0xFF);
    EXPECT_EQ(Read(100), 0);
    Write(100, 0, 1);  // ignored
}

TEST_F(NdiRegistersTest, OrderThreeIsTheZonedPlainLayoutWithThreeFlags) {
    disks.Active.ClearBiosOverrides();
    Write(128, 0, 3);
    EXPECT_EQ(disks.Active.Order, 0);
    EXPECT_EQ(disks.Active.FormatType, 1);
    EXPECT_EQ(disks.Active.UsePrePost, 0);
    int flags = 0;
    for (bool f : disks.Active.BiosOverride) flags += f;
    EXPECT_EQ(flags, 3);
    Write(128, 0, 7);  // ignored
    EXPECT_EQ(disks.Active.Order, 0);
    Write(129, 0, 2);
    EXPECT_EQ(disks.Active.FormatType, 0);
    EXPECT_EQ(Read(130), 1);
    Write(153, 0, 4);
    EXPECT_EQ(disks.Active.KindSYS, 4);
    EXPECT_TRUE(Flag(GeoField::KindT0));
    // Request and status registers set no flag.
    disks.Active.ClearBiosOverrides();
    Write(136, 0, 5);
    Write(152, 0, 4);
    Write(34, 0, 3);
    for (bool f : disks.Active.BiosOverride) EXPECT_FALSE(f);
}

TEST_F(NdiRegistersTest, StatusReadsDropTheRequestButNotStatusThree) {
    SetInterruptRequest(m.Ints, 17, true);
    Read(136);
    EXPECT_TRUE(Pending(17));
    Read(9);
    EXPECT_FALSE(Pending(17));
}

TEST_F(NdiRegistersTest, CommandRegisterRunsTheCommand) {
    const auto image = PatternImage(160 * 72 * 128);
    MountBytes(1, "a.dsk", image);
    Write(24, 0, 0);
    Write(34, 0, 0);
    Write(36, 0, 1);
    Write(16, 0, 0x00);
    Write(16, 1, 0x20);
    Write(0, 0, 9);
    EXPECT_EQ(Read(8), 0);
    EXPECT_EQ(MemoryAt(0x2000, 128), std::vector<uint8_t>(image.begin(), image.begin() + 128));
    EXPECT_TRUE(Enabled(17));
    EXPECT_FALSE(Pending(17));  // the status read dropped it
}

TEST_F(NdiRegistersTest, ResetKeepsStatusBytesAndSelection) {
    disks.Request.Status0 = 5;
    disks.Request.Status3 = 0x40;
    disks.Request.MaxDrives = 7;
    disks.RegisterSelect = 36;
    disks.Request.Head = 0x1FF;
    disks.Active.Override(GeoField::Heads, 3);
    disks.ResetDiskInterface();
    EXPECT_EQ(disks.Request.Status0, 5);
    EXPECT_EQ(disks.Request.Status3, 0x40);
    EXPECT_EQ(disks.Request.MaxDrives, 7);
    EXPECT_EQ(disks.RegisterSelect, 36);
    EXPECT_EQ(disks.Request.Drive, 1);
    EXPECT_EQ(disks.Request.Sector, 1);
    EXPECT_EQ(disks.Request.DMABank, 255);
    EXPECT_EQ(disks.Request.Head, 0x100);
    EXPECT_FALSE(Flag(GeoField::Heads));
    EXPECT_EQ(controllers.Calls, (std::vector<std::string>{"ResetFDC16Board"}));
}

TEST_F(NdiRegistersTest, NativeMapPortsReachTheInterface) {
    const auto image = PatternImage(160 * 72 * 128);
    MountBytes(1, "a.dsk", image);
    io.Router.SelectIOMap(5);  // every port to the native map
    io.Router.OutPort(0xD1, 0);     // drive A:
    io.Router.OutPort(0xD2, 2);     // track 2
    io.Router.OutPort(0xD3, 0);
    io.Router.OutPort(0xD4, 3);     // sector 3
    io.Router.OutPort(0xD5, 0);
    io.Router.OutPort(0xD6, 0x00);  // DMA 3000h
    io.Router.OutPort(0xD7, 0x30);
    io.Router.OutPort(0xD0, 1);
    EXPECT_EQ(io.Router.InPort(0xD0), 0);
    const std::size_t at = (2 * 72 + 2) * 128;
    EXPECT_EQ(MemoryAt(0x3000, 128), std::vector<uint8_t>(image.begin() + at, image.begin() + at + 128));
    io.Router.OutPort(0xCA, 161);  // select Heads
    io.Router.OutPort(0xC8, 1);
    EXPECT_EQ(io.Router.InPort(0xCF), 1);
    EXPECT_TRUE(Flag(GeoField::Heads));
}

}  // namespace
}  // namespace navo

// The native disk interface's ports: its register file, its reset, the native map's disk
// ports and the D80IDE map's disk ports.

#include <gtest/gtest.h>

#include "disk_fixture.h"
#include "disks/disk_codes.h"

namespace navo {
namespace {

using testing::PatternImage;

// Write and Read address the register file by register number, with the index choosing the byte of
// a word. Flag tells whether a geometry field is marked as overriding the BIOS.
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
    // Writing the low byte clears the high one, so the 0x12 written just before is lost and 0x0034
    // remains. A guest must therefore send the low byte first.
    Write(16, 0, 0x34);
    EXPECT_EQ(disks.Request.DMAAddress, 0x0034);
}

TEST_F(NdiRegistersTest, ByteAndSpecialRegisters) {
    Write(24, 0, 5);
    EXPECT_EQ(Read(24), 5);
    // The register counts drives from 0 and the request from 1, hence 5 becomes 6 while the
    // register reads back as 5.
    EXPECT_EQ(disks.Request.Drive, 6);
    Write(161, 0, 0);
    EXPECT_EQ(disks.Active.Heads, 1);
    Write(152, 0, 9);
    // 17 is out of range and leaves the 9 written before it in place.
    Write(152, 0, 17);
    EXPECT_EQ(disks.Request.MaxDrives, 9);
    Write(165, 0, 2);
    // The register holds a size code: 128 shifted left by 2 is 512.
    EXPECT_EQ(disks.Active.LogSecSize, 512);
    EXPECT_EQ(Read(165), 2);
    Write(167, 0, 0x2C);
    Write(167, 1, 0x01);  // 300
    // 0x012C is 300 bytes, which no size code describes, so the code register reads 255.
    EXPECT_EQ(Read(165), 255);
    Write(154, 0, 0x81);
    // This register is one byte wide: the write at index 1 is dropped and reads back as 0.
    Write(154, 1, 0x7F);
    EXPECT_EQ(disks.Active.Flag00, 0x81);
    EXPECT_EQ(Read(154, 1), 0);
    Write(33, 0, 0x1FF & 0xFF);
    EXPECT_EQ(Read(33), 0xFF);
    EXPECT_EQ(Read(100), 0);
    Write(100, 0, 1);  // ignored
}

// Writing 3 to the order register sets three fields at once, order, format type and pre/postamble,
// and marks each of them. That is why three flags are counted after one write.
TEST_F(NdiRegistersTest, OrderThreeIsTheZonedPlainLayoutWithThreeFlags) {
    // Cleared first, so that the count covers this one write.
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
    // Format 2 is also split over fields: FormatType goes to 0, and register 130 then reads 1.
    Write(129, 0, 2);
    EXPECT_EQ(disks.Active.FormatType, 0);
    EXPECT_EQ(Read(130), 1);
    Write(153, 0, 4);
    EXPECT_EQ(disks.Active.KindSYS, 4);
    // The value written to register 153 is kept in KindSYS, but its mark is the one named KindT0.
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
    // Status three is read first, because the read of register 9 drops the request and nothing
    // would be left to test.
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
    // Writing register 0 starts the command at once, so drive, track, sector and DMA address have
    // to be in place before it.
    Write(0, 0, 9);
    // Reading the status takes back the pending request but leaves the interrupt enabled, as the
    // last two checks show.
    EXPECT_EQ(Read(8), 0);
    EXPECT_EQ(MemoryAt(0x2000, 128), std::vector<uint8_t>(image.begin(), image.begin() + 128));
    EXPECT_TRUE(Enabled(17));
    EXPECT_FALSE(Pending(17));  // the status read dropped it
}

// Status bytes, drive limit and selected register survive a reset; the request returns to its
// defaults and the geometry marks are cleared. The values set first differ from the defaults, so
// that keeping and resetting can be told apart.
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
    // The reset clears just the low byte of the head, so 0x1FF becomes 0x100.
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
    // Track 2, sector 3 is sector 146 counted from 0, at byte 18,688.
    const std::size_t at = (2 * 72 + 2) * 128;
    EXPECT_EQ(MemoryAt(0x3000, 128), std::vector<uint8_t>(image.begin() + at, image.begin() + at + 128));
    // Port 0xCA selects a register and 0xC8 writes its low byte. The same field then reads back
    // through its own port, 0xCF.
    io.Router.OutPort(0xCA, 161);  // select Heads
    io.Router.OutPort(0xC8, 1);
    EXPECT_EQ(io.Router.InPort(0xCF), 1);
    EXPECT_TRUE(Flag(GeoField::Heads));
}

// The native map's disk ports through the map: request and geometry fields a byte per
// port, the register file, the result with its interrupt, and the command.
TEST_F(NdiRegistersTest, NativeMapDiskPortsDecodeEveryKind) {
    auto In = [&](uint8_t port) { return io.Native.NavoIn(port); };
    auto Out = [&](uint8_t port, uint8_t v) { io.Native.NavoOut(port, v); };
    disks.Active.ClearBiosOverrides();
    Out(0xD1, 0x1F);
    // The port keeps the low four bits and adds one, so 0x1F gives drive 16 and reads back as
    // 0x0F. That drive stays selected for the command at the end.
    EXPECT_EQ(disks.Request.Drive, 16);
    EXPECT_EQ(In(0xD1), 0x0F);
    Out(0xD4, 0x05);
    Out(0xD5, 0x01);
    EXPECT_EQ(disks.Request.Sector, 0x0105);
    Out(0xD6, 0x00);
    Out(0xD7, 0x80);
    EXPECT_EQ(In(0xD7), 0x80);
    Out(0xDA, 0x03);
    EXPECT_EQ(In(0xDA), 0x03);

    Out(0xCF, 0);
    EXPECT_EQ(disks.Active.Heads, 1);
    Out(0xDB, 3);
    EXPECT_EQ(In(0xDB), 3);
    EXPECT_EQ(disks.Active.FormatType, 1);
    // A value outside the known formats falls back to 0 instead of being kept.
    Out(0xDB, 9);
    EXPECT_EQ(In(0xDB), 0);
    Out(0xDB, 2);
    EXPECT_EQ(In(0xDB), 2);
    Out(0xFA, 2);
    EXPECT_EQ(disks.Active.LogSecSize, 512);
    EXPECT_EQ(In(0xFA), 2);
    // Assigned directly and not through a port, so this field must stay unmarked in the loop
    // below.
    disks.Active.LogSecSizeTrack0 = 300;
    EXPECT_EQ(In(0xF8), 0xFF);
    const int32_t cylinders = disks.Active.Cylinders;
    Out(0xFB, 1);  // cylinders have no output port
    EXPECT_EQ(disks.Active.Cylinders, cylinders);
    // Every geometry write is marked for the BIOS override and turns the pre/postamble off.
    for (int f = 0; f < kGeoFieldCount; ++f) {
        const GeoField field = static_cast<GeoField>(f);
        const bool written = field == GeoField::Heads || field == GeoField::Order || field == GeoField::FormatType ||
                             field == GeoField::LogSecSize || field == GeoField::UsePrePost;
        EXPECT_EQ(Flag(field), written) << f;
    }
    EXPECT_EQ(disks.Active.UsePrePost, 0);

    Out(0xCA, 16);  // the register file at the DMA address
    EXPECT_EQ(In(0xCA), 16);
    Out(0xC8, 0x09);
    Out(0xC9, 0x41);
    EXPECT_EQ(disks.Request.DMAAddress, 0x4109);
    EXPECT_EQ(In(0xC9), 0x41);
    EXPECT_EQ(In(0xC8), 0x09);

    const int stub = io.Assignments.NdiInterrupt;
    m.Ints.SetEnabled(stub, true);
    SetInterruptRequest(m.Ints, stub, true);
    // A value no command here has produced, so the port must return the stored status. The same
    // read drops the request raised above.
    disks.Request.Status0 = 6;
    EXPECT_EQ(In(0xD0), 6);
    EXPECT_FALSE(Pending(stub));
    Out(0xD0, 1);  // a read by DMA that raises the interrupt; drive 16 is beyond the 4 drives
    EXPECT_EQ(disks.Request.Command, 1);
    EXPECT_TRUE(disks.UseDMA);
    EXPECT_EQ(disks.Request.Status0, NdiIllegalDrive);
    EXPECT_TRUE(Pending(stub));
}

// The D80IDE map's disk ports: request fields a byte at a time, the result as the D80IDE's
// status code, and read and write commands by DMA without an interrupt.
TEST_F(NdiRegistersTest, D80IdeDiskPorts) {
    PortRange& d80 = disks.D80IdeDiskPorts();
    disks.Request.Drive = 3;
    disks.Request.Track = 0x1234;
    disks.Request.Sector = 0x0105;
    disks.Request.DMAAddress = 0xABCD;
    disks.Request.Status0 = NdiSeekError;
    // Drive 3 reads as 2, counted from 0. The track shows its low byte alone, and the sector is
    // split over ports 12 and 17. Ports 13 and 14 both give the translated status.
    const std::pair<uint8_t, uint8_t> inputs[] = {{10, 2},  {11, 0x34}, {12, 0x05}, {13, 4},
                                                  {14, 4},  {15, 0xCD}, {16, 0xAB}, {17, 0x01}};
    for (const auto& [port, value] : inputs) EXPECT_EQ(d80.In(port), value) << int(port);

    disks.Request.DMAAddress = 0x1200;
    d80.Out(10, 0x1F);
    EXPECT_EQ(disks.Request.Drive, 16);
    EXPECT_EQ(d80.In(10), 0x0F);
    d80.Out(11, 0x22);
    // The write replaces the whole track, so the 0x12 in its high byte is gone.
    EXPECT_EQ(disks.Request.Track, 0x22);
    d80.Out(15, 0x34);
    // Unlike the register file, these two ports change one half of the DMA address and keep the
    // other, so their order does not matter.
    EXPECT_EQ(disks.Request.DMAAddress, 0x1234);
    d80.Out(16, 0x56);
    EXPECT_EQ(disks.Request.DMAAddress, 0x5634);
    d80.Out(17, 0x01);
    d80.Out(12, 0x05);
    EXPECT_EQ(disks.Request.Sector, 0x0005);  // the low write clears the high byte
    d80.Out(17, 0x01);
    EXPECT_EQ(disks.Request.Sector, 0x0105);

    const int stub = io.Assignments.NdiInterrupt;
    // Port 13 takes 0 for a read and 1 for a write, which become commands 1 and 2. Both fail on
    // drive 16, which is enough to show that they ran, and neither raises an interrupt.
    for (const auto& [value, command] : {std::pair{0, 1}, std::pair{1, 2}}) {
        d80.Out(13, uint8_t(value));
        EXPECT_EQ(disks.Request.Command, command) << value;
        EXPECT_TRUE(disks.UseDMA);
        EXPECT_EQ(disks.Request.Status0, NdiIllegalDrive);  // drive 16 of 4
        EXPECT_FALSE(Pending(stub));
    }
}

TEST_F(NdiRegistersTest, D80IdeDiskStatusTranslatesEveryResultAndOtherCommandsDoNothing) {
    PortRange& d80 = disks.D80IdeDiskPorts();
    // Indexed by the interface's own status, 0 to 8. The last entry stands for 0xFF, a value
    // outside that range, which reads as 4 just as status 8 does.
    const uint8_t codes[] = {0, 5, 6, 1, 2, 3, 4, 7, 4, 4};
    for (uint8_t result = 0; result < 10; ++result) {
        disks.Request.Status0 = result == 9 ? 0xFF : result;
        EXPECT_EQ(d80.In(13), codes[result]) << int(result);
        EXPECT_EQ(d80.In(14), codes[result]) << int(result);
    }
    disks.Request.Status0 = 3;
    // A marker that a command would overwrite. Neither the value 2 at port 13 nor a write to port
    // 14 starts one, and status 3 still reads as 1 afterwards.
    disks.Request.Command = 0x77;
    d80.Out(13, 2);
    d80.Out(14, 0);
    EXPECT_EQ(disks.Request.Command, 0x77);
    EXPECT_EQ(d80.In(13), 1);
}

}  // namespace
}  // namespace navo

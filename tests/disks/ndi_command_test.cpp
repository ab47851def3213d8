// The disk command: codes, status bytes, the completion interrupt, login side files, DMA
// banks and wrap, IMD records, read-only drives and the reports.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "disk_fixture.h"
#include "disks/disk_codes.h"
#include "testkit/host_fault.h"

namespace navo {
namespace {

using testing::BuildImd;
using testing::DataTrack;
using testing::ImdTrackSpec;
using testing::PatternImage;
using testing::ScratchDir;

constexpr int kStub = 17;  // NdiInterrupt by default
// 160 tracks of 72 sectors of 128 bytes make 1,474,560 bytes. The offsets expected below, such as
// (3 * 72 + 1) * 128, rest on this layout.
constexpr std::size_t kDiskSize = 160 * 72 * 128;

class NdiCommandTest : public testing::DiskTest {};

// Code 9 is code 1 with the bit of value 8 set. Both read the sector and leave the request
// pending; the bit decides whether the interrupt is also enabled.
TEST_F(NdiCommandTest, ReadCodesWithAndWithoutTheInterruptBit) {
    const auto image = PatternImage(kDiskSize);
    MountBytes(1, "a.dsk", image);
    Ask(1, 3, 2);
    EXPECT_EQ(disks.DiskCommand(9, true, true), 0);
    // Sectors count from 1, so track 3, sector 2 is sector 3 * 72 + 1 = 217 of the image and
    // starts at byte 27,776.
    EXPECT_EQ(MemoryAt(0x1000, 128), std::vector<uint8_t>(image.begin() + (3 * 72 + 1) * 128,
                                                           image.begin() + (3 * 72 + 2) * 128));
    EXPECT_TRUE(Enabled(kStub));
    EXPECT_TRUE(Pending(kStub));

    EXPECT_EQ(disks.DiskCommand(1, true, true), 0);
    // The enable was left on by code 9, so this shows that code 1 switches it off rather than
    // leaving it as it was.
    EXPECT_FALSE(Enabled(kStub));
    EXPECT_TRUE(Pending(kStub));
    EXPECT_TRUE(reports.Shown.empty());
}

// Code 0 goes through the positioning and stops there: length and image offset are set, while
// buffer, memory and interrupt stay as they were.
TEST_F(NdiCommandTest, CheckOnlyPositionsWithoutTransferOrInterrupt) {
    MountBytes(1, "a.dsk", PatternImage(kDiskSize));
    // A marker that a transfer would replace with 128 bytes of image data.
    disks.SectorReadBuffer = {1, 2, 3};
    Ask(1, 2, 5);
    EXPECT_EQ(disks.DiskCommand(0, true, true), 0);
    EXPECT_EQ(disks.SectorLength, 128);
    // Track 2, sector 5 is sector 148 counted from 0, at byte 18,944.
    EXPECT_EQ(disks.ImageOffset, (2 * 72 + 4) * 128);
    EXPECT_EQ(disks.SectorReadBuffer, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(Pending(kStub));
    EXPECT_EQ(MemoryAt(0x1000, 4), std::vector<uint8_t>(4, 0));
}

// Code 3 names no command, but the request is still checked before the code is refused. A valid
// request therefore ends in 7, and sector 99 on a track of 72 ends in 5.
TEST_F(NdiCommandTest, UnknownCodeRunsTheTestsThenIsIllegal) {
    MountBytes(1, "a.dsk", PatternImage(kDiskSize));
    Ask(1, 2, 5);
    EXPECT_EQ(disks.DiskCommand(3, true, true), 7);
    Ask(1, 2, 99);
    EXPECT_EQ(disks.DiskCommand(3, true, true), 5);  // the sector test comes first
}

// Code 127 hands back the status of the command before it, so a failing read comes first to leave
// a status other than zero.
TEST_F(NdiCommandTest, NoOperationKeepsTheStatusAndDropsTheInterrupt) {
    Ask(1, 0, 1);
    EXPECT_EQ(disks.DiskCommand(9, true, true), 1);  // no image
    const NdiRequest before = disks.Request;
    // Both flags are forced on here, so the checks below hold only if code 127 itself clears them.
    SetInterruptEnable(m.Ints, kStub, true);
    SetInterruptRequest(m.Ints, kStub, true);
    EXPECT_EQ(disks.DiskCommand(127, true, true), 1);
    EXPECT_EQ(disks.Request.Status1, before.Status1);
    EXPECT_FALSE(Pending(kStub));
    EXPECT_FALSE(Enabled(kStub));
}

// The guest gets status 3 and its interrupt even though the command fails, so a guest waiting for
// completion is not left hanging.
TEST_F(NdiCommandTest, DriveBeyondMaxDrivesIsASelectError) {
    Ask(5, 0, 1);
    EXPECT_EQ(disks.DiskCommand(1, true, true), 3);
    ASSERT_EQ(reports.Shown.size(), 1u);
    EXPECT_EQ(reports.Shown[0].Caption, " Select Error");
    EXPECT_EQ(reports.Shown[0].Message, "Invalid Drive - Max = 4");
    // Drive 5 is past the maximum of 4, and the report carries no drive details.
    EXPECT_FALSE(reports.Shown[0].DriveInfo.has_value());
    EXPECT_TRUE(Pending(kStub));

    // Switching the messages off silences the report but not the error: the status is still 3, and
    // the count of reports stays at 1.
    disks.SelectDisplayErrorMessages(false);
    EXPECT_EQ(disks.DiskCommand(1, true, true), 3);
    EXPECT_EQ(reports.Shown.size(), 1u);
}

TEST_F(NdiCommandTest, WritesReachTheFileAndReadOnlyDrivesRefuseThem) {
    const auto image = PatternImage(kDiskSize);
    const std::string path = MountBytes(1, "a.dsk", image);
    // The bytes differ from their neighbours and wrap past 0xFF: offset 96 holds 0x00, and offset
    // 127 holds 0xA0 + 127 = 287, cut to 0x1F.
    for (int i = 0; i < 128; ++i) m.Mem.At(0x2000 + i, 0) = static_cast<uint8_t>(0xA0 + i);
    Ask(1, 1, 1, 0x2000);
    EXPECT_EQ(disks.DiskCommand(2, true, true), 0);
    const auto written = ScratchDir::Read(path);
    // Track 1, sector 1 starts at 72 * 128 = 9,216. Checking the first and last byte of the sector
    // catches a shifted or shortened write.
    EXPECT_EQ(written[72 * 128], 0xA0);
    EXPECT_EQ(written[72 * 128 + 127], static_cast<uint8_t>(0xA0 + 127));

    // The last argument mounts the drive read-only. The source memory is the same as for the write
    // that succeeded, so the mount makes the difference.
    const std::string ro = MountBytes(2, "b.dsk", image, true);
    Ask(2, 1, 1, 0x2000);
    EXPECT_EQ(disks.DiskCommand(2, true, true), 2);
    EXPECT_EQ(disks.Request.Status1, kStatus1WriteProtected);
    // The whole file is compared, which would also show a partial write made before the refusal.
    EXPECT_EQ(ScratchDir::Read(ro), image);
    ASSERT_FALSE(reports.Shown.empty());
    EXPECT_EQ(reports.Shown.back().Message, "R/O");
    EXPECT_EQ(reports.Shown.back().Caption, " Write Error");
}

// The host hears of every transfer a drive's image lost, once each, after the guest has its
// status: a read or write that fails on the host (EIO here), and a write that a read-only
// drive refused, unless the user mounted it read-only (then the guest lost nothing the user
// meant to keep).
TEST_F(NdiCommandTest, TheHostHearsOfEveryTransferTheImageLost) {
    const auto image = PatternImage(kDiskSize);
    const struct {
        const char* Case;
        bool MountedReadOnly;
        mode_t Mode;  // of the image file; 0: none is mounted
        uint8_t Command;
        // Empty means that no host call is made to fail, and the outcome depends on the file mode
        // and the mount.
        std::optional<HostCall> Fails;
        uint8_t Status;
        const char* Told;  // the failure the host hears of; null: none
        // The default lets the write cases leave this out; the failing read names Input itself.
        FailedWay Way = FailedWay::Output;
    } cases[] = {
        {"a read that fails", false, 0644, 1, HostCall::Read, NdiReadError, "the image of drive A:", FailedWay::Input},
        {"a write that fails", false, 0644, 2, HostCall::Write, NdiWriteError, "the image of drive A:"},
        {"a write to an image nobody may write", false, 0444, 2, {}, NdiWriteError,
         "the image of drive A: (read-only)"},
        {"a fixed-bank write to it", false, 0444, 32, {}, NdiWriteError, "the image of drive A: (read-only)"},
        {"a write to a drive mounted read-only", true, 0644, 2, {}, NdiWriteError, nullptr},
        {"a read of an image nobody may write", false, 0444, 1, {}, NdiOk, nullptr},
        // A drive without an image: the guest has its error, the host lost nothing.
        {"a read of an empty drive", false, 0, 1, {}, NdiReadError, nullptr},
        {"a write to an empty drive", false, 0, 2, {}, NdiWriteError, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Written afresh for each case, so that no case starts from what an earlier one left
        // behind.
        const std::string path = dir.Write("lost.dsk", image);
        // The mode is set before the mount, so the drive meets the file as the case describes it.
        // Mode 0 keeps 0644, because the file exists in that case too and is merely not mounted.
        ASSERT_EQ(::chmod(path.c_str(), c.Mode == 0 ? 0644 : c.Mode), 0);
        if (c.Mode != 0) {
            ASSERT_TRUE(disks.MountDrive(1, path, "lost.dsk", c.MountedReadOnly));
        }
        // Cleared after the mount, so that what is counted below comes from the command.
        host.Failures.clear();
        Ask(1, 1, 1, 0x2000);
        {
            // The fault lives in this inner block and ends with it, before the unmount and the
            // comparison of the file, which must reach the host normally.
            std::optional<testing::FailingHostCalls> fault;
            if (c.Fails) fault.emplace("lost.dsk", *c.Fails);
            EXPECT_EQ(disks.DiskCommand(c.Command, true, false), c.Status);
        }
        // Besides closing the image, this leaves drive 1 empty for the last two cases, which mount
        // nothing.
        disks.UnmountDrive(1);
        ::chmod(path.c_str(), 0644);
        // Holds for the failed writes as well: a write that reports an error must not have altered
        // the image.
        EXPECT_EQ(ScratchDir::Read(path), image);
        if (c.Told == nullptr) {
            EXPECT_TRUE(host.Failures.empty());
            continue;
        }
        // An assertion rather than an expectation, because the lines below index the first entry.
        // Exactly one entry also rules out a loss told twice.
        ASSERT_EQ(host.Failures.size(), 1u);
        EXPECT_EQ(host.Failures[0].Device, c.Told);
        EXPECT_EQ(host.Failures[0].Way, c.Way);
        EXPECT_FALSE(host.Failures[0].TakesNoMore);  // the guest has its error and goes on
    }
}

// The file has 200 bytes and sector 2 starts at 128, so 72 bytes come from the file and the
// remaining 56 are filled with zeros. The read still succeeds.
TEST_F(NdiCommandTest, ReadsPastTheEndOfTheFileGiveZeros) {
    MountBytes(1, "short.dsk", std::vector<uint8_t>(200, 0x77));
    Ask(1, 0, 2);
    // Filled with 0xFF first, so that the zeros expected at the end must have been transferred and
    // cannot be memory nobody touched.
    for (int i = 0; i < 128; ++i) m.Mem.At(0x1000 + i, 0) = 0xFF;
    EXPECT_EQ(disks.DiskCommand(1, true, false), 0);
    auto expected = std::vector<uint8_t>(72, 0x77);
    expected.resize(128, 0);
    EXPECT_EQ(MemoryAt(0x1000, 128), expected);
}

// Code 4 takes its 128 bytes from the first source that exists: the image's own .IDT file, then
// Default.DD, then the image. The sources are added in reverse order, so each new one must win
// over those before it.
TEST_F(NdiCommandTest, LoginReadsTheSideFilesFirst) {
    Ask(1, 0, 1);
    EXPECT_EQ(disks.DiskCommand(4, false, false), 1);
    EXPECT_EQ(disks.Request.Status1 & kStatus1NotReady, kStatus1NotReady);

    const auto image = PatternImage(kDiskSize);
    const std::string path = MountBytes(1, "sys.dsk", image);
    EXPECT_EQ(disks.DiskCommand(4, false, false), 0);
    // Without a side file the data is bytes 512 to 639 of the image, which is sector 5 of track 0:
    // (5 - 1) * 128 = 512. The request's sector is left at 5 to match.
    EXPECT_EQ(disks.SectorReadBuffer, std::vector<uint8_t>(image.begin() + 512, image.begin() + 640));
    EXPECT_EQ(disks.Request.Sector, 5);

    // The drive stays mounted, so the side files are looked up at the login and not at the mount.
    dir.Write("Default.DD", std::vector<uint8_t>(128, 0xDD));
    EXPECT_EQ(disks.DiskCommand(4, false, false), 0);
    EXPECT_EQ(disks.SectorReadBuffer, std::vector<uint8_t>(128, 0xDD));

    // The file is longer than a sector and Default.DD is still there, yet the login succeeds with
    // the data of this file.
    dir.Write("sys.dsk.IDT", std::vector<uint8_t>(300, 0x1D));
    EXPECT_EQ(disks.DiskCommand(4, true, false), 0);
    EXPECT_EQ(MemoryAt(0x1000, 128), std::vector<uint8_t>(128, 0x1D));
    EXPECT_FALSE(Pending(kStub));
}

TEST_F(NdiCommandTest, DmaBanksAndWrap) {
    const auto image = PatternImage(kDiskSize);
    MountBytes(1, "a.dsk", image);
    // Puts 0xF000 in the common area, which is what makes the plain and the fixed-bank read differ
    // below.
    m.Mem.SetCommonAddresses(0xC0, 0xFF);
    const std::vector<uint8_t> sector(image.begin(), image.begin() + 128);

    Ask(1, 0, 1, 0xF000, 2);
    EXPECT_EQ(disks.DiskCommand(1, true, false), 0);
    // The request names bank 2, but code 1 follows the common area and lands in bank 0, leaving
    // bank 2 at zero.
    EXPECT_EQ(MemoryAt(0xF000, 128, 0), sector);
    EXPECT_EQ(MemoryAt(0xF000, 128, 2), std::vector<uint8_t>(128, 0));
    EXPECT_EQ(disks.DiskCommand(16, true, false), 0);  // read, fixed bank
    EXPECT_EQ(MemoryAt(0xF000, 128, 2), sector);

    // 64 bytes fit between 0xFFC0 and the top of memory. The address then wraps to 0x0000, where
    // the other 64 must arrive.
    Ask(1, 0, 1, 0xFFC0, 0);
    EXPECT_EQ(disks.DiskCommand(1, true, false), 0);
    EXPECT_EQ(MemoryAt(0xFFC0, 64), std::vector<uint8_t>(sector.begin(), sector.begin() + 64));
    EXPECT_EQ(MemoryAt(0x0000, 64), std::vector<uint8_t>(sector.begin() + 64, sector.end()));
}

// Bank 255 stands for the current mapping. With the common area ending below 0xF800, that address
// belongs to the upper bank 3, and 0x0100 to the lower bank 5.
TEST_F(NdiCommandTest, BankOfTheCurrentMappingIsTheOneTheProcessorReads) {
    const auto image = PatternImage(kDiskSize);
    MountBytes(1, "a.dsk", image);
    m.Mem.SetCommonAddresses(0xC0, 0xF0);
    m.Mem.SetUpperBank(3);
    m.Mem.SetLowerBank(5);
    const std::vector<uint8_t> sector(image.begin(), image.begin() + 128);
    Ask(1, 0, 1, 0xF800, 255);
    EXPECT_EQ(disks.DiskCommand(1, true, false), 0);
    EXPECT_EQ(MemoryAt(0xF800, 128, 3), sector);  // the upper window
    Ask(1, 0, 1, 0x0100, 255);
    // The fixed-bank read is used on purpose: bank 255 is resolved through the mapping for this
    // code too.
    EXPECT_EQ(disks.DiskCommand(16, true, false), 0);
    EXPECT_EQ(MemoryAt(0x0100, 128, 5), sector);
}

TEST_F(NdiCommandTest, ImdRecordsCompressedMissingAndUnplaceable) {
    ImdTrackSpec t = DataTrack(0, 0, 4, 1, 0, 0x30);
    // Turns sector 2 into a compressed record, a type and one fill byte in place of 128 data
    // bytes. Its presence is what makes the drive read-only.
    t.Records[1] = {2, 0xE5};
    MountBytes(1, "a.imd", BuildImd("IMD 1.18", {t}));
    EXPECT_TRUE(disks.Drives[1].IsIMD);
    EXPECT_TRUE(disks.Drives[1].DriveReadOnly);
    // The geometry is set by hand to match the track in the image, so that logical sector n is
    // record n.
    disks.Drives[1].Heads = 1;
    disks.Drives[1].SectorsPerTrack = 4;
    disks.Drives[1].Cylinders = 1;

    Ask(1, 0, 2);
    EXPECT_EQ(disks.DiskCommand(1, false, false), 0);
    EXPECT_EQ(disks.SectorReadBuffer, std::vector<uint8_t>(128, 0xE5));
    Ask(1, 0, 1);
    EXPECT_EQ(disks.DiskCommand(1, false, false), 0);
    EXPECT_EQ(disks.SectorReadBuffer[0], 0x30);

    // Geometry that names more sectors than the track holds.
    disks.Drives[1].SectorsPerTrack = 8;
    // Sector 6 passes the range test against 8 sectors per track, but the track holds 4 records,
    // so the failure comes from the record lookup.
    Ask(1, 0, 6, 0x1000);
    disks.SectorReadBuffer = {9};
    EXPECT_EQ(disks.DiskCommand(1, true, false), 1);
    EXPECT_EQ(disks.Request.Status1 & kStatus1RecordNotFound, kStatus1RecordNotFound);

    // A logical sector longer than the record.
    disks.Drives[1].LogSecSize = 256;
    Ask(1, 0, 1);
    EXPECT_EQ(disks.DiskCommand(1, false, false), 1);

    // Back to the record's length, so the write below is refused for being read-only and not for
    // the sector size.
    disks.Drives[1].LogSecSize = 128;
    Ask(1, 0, 3);
    EXPECT_EQ(disks.DiskCommand(2, true, false), 2);  // compressed image: read-only
}

// Every compressed record kind (normal, deleted, data error, deleted with data error)
// reads as its fill byte, and the records after it keep their place.
TEST_F(NdiCommandTest, EveryCompressedRecordKindReadsAsItsFill) {
    for (const uint8_t type : {2, 4, 6, 8}) {
        ImdTrackSpec t = DataTrack(0, 0, 3, 1, 0, 0x30);
        t.Records[1] = {type, 0xC7};
        MountBytes(1, "c.imd", BuildImd("IMD 1.18", {t}));
        DriveRecord& r = disks.Drives[1];
        r.Heads = 1, r.Cylinders = 1, r.SectorsPerTrack = 3;
        Ask(1, 0, 2);
        EXPECT_EQ(disks.DiskCommand(1, false, false), 0) << int{type};
        EXPECT_EQ(disks.SectorReadBuffer, std::vector<uint8_t>(128, 0xC7)) << int{type};
        Ask(1, 0, 3);
        EXPECT_EQ(disks.DiskCommand(1, false, false), 0) << int{type};
        // The first byte of a record rises by 16 from one sector to the next, so sector 3 starts
        // with 0x50. A reader that skipped 128 bytes for the compressed record before it would
        // miss this place.
        EXPECT_EQ(disks.SectorReadBuffer[0], 0x30 + 32) << int{type};
        EXPECT_TRUE(r.DriveReadOnly) << int{type};
    }
}

// The odd record is the last of three. Asking for it gives record not found, while sector 2 before
// it still reads, so one bad record does not spoil the track.
TEST_F(NdiCommandTest, ImdRecordOfAnUnknownTypeIsNotFound) {
    ImdTrackSpec t = DataTrack(0, 0, 3, 1, 0, 0x30);
    t.Records[2] = {9, 0};  // a type the format does not have: no data follows
    MountBytes(1, "odd.imd", BuildImd("IMD 1.18", {t}));
    DriveRecord& r = disks.Drives[1];
    r.Heads = 1, r.Cylinders = 1, r.SectorsPerTrack = 3;
    Ask(1, 0, 3);
    disks.SectorReadBuffer = {7};
    EXPECT_EQ(disks.DiskCommand(1, false, false), 1);
    EXPECT_EQ(disks.Request.Status1 & kStatus1RecordNotFound, kStatus1RecordNotFound);
    Ask(1, 0, 2);
    EXPECT_EQ(disks.DiskCommand(1, false, false), 0);
    EXPECT_EQ(disks.SectorReadBuffer[0], 0x30 + 16);
}

// With no compressed record in it the image stays writable. Track 1, sector 3 must land in the
// third record of the second track.
TEST_F(NdiCommandTest, WritesToAWritableImdLandInTheirRecord) {
    const auto image = BuildImd("IMD 1.18", {DataTrack(0, 0, 4, 1, 0, 0x30), DataTrack(1, 0, 4, 1, 0, 0x50)});
    const std::string path = MountBytes(1, "w.imd", image);
    DriveRecord& r = disks.Drives[1];
    ASSERT_FALSE(r.DriveReadOnly);
    r.Heads = 1, r.SectorsPerTrack = 4, r.Cylinders = 2;
    for (int i = 0; i < 128; ++i) m.Mem.At(0x3000 + i, 0) = 0x11;
    Ask(1, 1, 3, 0x3000);
    EXPECT_EQ(disks.DiskCommand(2, true, false), 0);
    // Read back to another address than the write's source, so a match must have come through the
    // image.
    Ask(1, 1, 3, 0x4000);
    EXPECT_EQ(disks.DiskCommand(1, true, false), 0);
    EXPECT_EQ(MemoryAt(0x4000, 128), std::vector<uint8_t>(128, 0x11));
    const auto after = ScratchDir::Read(path);
    ASSERT_EQ(after.size(), image.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < image.size(); ++i) changed += image[i] != after[i];
    // The count reaches 128 because no byte of the record was 0x11 before. A change to a header or
    // to a neighbouring record would push it higher.
    EXPECT_EQ(changed, 128u);  // one record's data, nothing else
}

// A raw image is written only inside the disk its geometry defines: there a write may
// extend a short image (as cpmtools' short images need), beyond it the sector is not
// found and the file keeps its size and bytes.
TEST_F(NdiCommandTest, WritesStayInsideTheDefinedDisk) {
    struct Case {
        const char* Name;
        std::size_t ImageSize;
        // A plain function pointer is enough, as the lambdas capture nothing. It runs after the
        // mount, so its values replace those the mount left in the drive.
        void (*Geometry)(DriveRecord&);
        int Track, Sector;
        uint8_t Status0, Status1;
        std::size_t SizeAfter;  // 0: the file is unchanged
        // Offset of the first byte written; -1 where the write is refused and the value goes
        // unused.
        int64_t WrittenAt;
    };
    // In the first case track 1, sector 1 lies at 72 * 128 = 9,216, far beyond the 200 bytes of
    // the file, so the write extends it to 9,344.
    const std::vector<Case> cases = {
        {"short image, second track", 200, [](DriveRecord&) {}, 1, 1, 0, 0, 72 * 128 + 128, 72 * 128},
        {"translate table past the last track", kDiskSize,
         [](DriveRecord& r) {
             r.UsePrePost = true;
             // Sector 1 of track 159 becomes 200 on a track of 72, which puts it past the 11,520
             // sectors of the disk although the request itself is in range.
             r.SectorMap[0] = 200;
         },
         159, 1, 1, kStatus1RecordNotFound, 0, -1},
        // The geometry a random guest set on its drive B: through the NDI registers: 10160
        // tracks of 65352 three-byte sectors, just below 2 GB. Track 99 lies inside it, so
        // the write extends the 255,641-byte image to 19,409,547 bytes.
        {"the guest's own 2 GB geometry", 255641,
         [](DriveRecord& r) {
             // A track takes 65352 * 3 = 196,056 bytes, so track 99, sector 1 starts at
             // 19,409,544, and its three bytes end at the expected size.
             r.SectorsPerTrack = 65352;
             r.LogSecSize = 3;
             r.Heads = 127;
         },
         99, 1, 0, 0, 19409547, 19409544},
    };
    for (const Case& c : cases) {
        const auto image = PatternImage(c.ImageSize);
        const std::string path = MountBytes(1, "w.dsk", image);
        c.Geometry(disks.Drives[1]);
        for (int i = 0; i < 128; ++i) m.Mem.At(0x2000 + i, 0) = 0x5A;
        Ask(1, c.Track, c.Sector, 0x2000);
        EXPECT_EQ(disks.DiskCommand(2, true, false), c.Status0) << c.Name;
        EXPECT_EQ(disks.Request.Status1, c.Status1) << c.Name;
        if (c.SizeAfter == 0) {
            EXPECT_EQ(ScratchDir::Read(path), image) << c.Name;
        } else {
            // The size is asked of the file system and one byte is read by seeking, which avoids
            // loading a file of 19 MB.
            EXPECT_EQ(std::filesystem::file_size(path), c.SizeAfter) << c.Name;
            std::ifstream in(path, std::ios::binary);
            in.seekg(c.WrittenAt);
            EXPECT_EQ(in.get(), 0x5A) << c.Name;
        }
        disks.UnmountDrive(1);
        // The geometry and the translate table would otherwise carry over into the next case.
        disks.Drives[1] = DriveRecord{};
    }
}

TEST_F(NdiCommandTest, ImpossibleGeometryIsADefinitionError) {
    MountBytes(1, "a.dsk", PatternImage(kDiskSize));
    // Set directly in the drive record, because the heads register turns 0 into 1 and could not
    // produce this state.
    disks.Drives[1].Heads = 0;
    Ask(1, 0, 1);
    EXPECT_EQ(disks.DiskCommand(1, true, false), 8);
    EXPECT_EQ(disks.Request.Status3, kStatus3HeadsModulo);
    ASSERT_EQ(reports.Shown.size(), 1u);
    EXPECT_EQ(reports.Shown[0].Caption, " Disk Definition Error");
    EXPECT_EQ(reports.Shown[0].Buttons, (std::vector<std::string>{"Continue", "Stop"}));

    // Heads must be valid again, or the command would stop at the heads test with 8 before it
    // reached the sector size.
    disks.Drives[1].Heads = 2;
    disks.DiskPortOut(165, 0, 9);  // size code 9: no size
    EXPECT_EQ(disks.DiskCommand(1, true, false), 9);
    EXPECT_EQ(disks.Request.Status3, kStatus3LogicalSize);
}

// Yes keeps the mode on and adds no mark to the window. No switches it off and clears the mark, so
// the third command brings no report and the count stays at 2.
TEST_F(NdiCommandTest, DebugModeReportsEveryCommandAndNoSwitchesItOff) {
    MountBytes(1, "a.dsk", PatternImage(kDiskSize));
    disks.SelectDiskDebugMode(true);
    Ask(1, 0, 1);
    reports.Answer = AnswerYes;
    disks.DiskCommand(1, true, false);
    ASSERT_EQ(reports.Shown.size(), 1u);
    EXPECT_EQ(reports.Shown[0].Message, "Disk Interface command processed");
    EXPECT_EQ(reports.Shown[0].Question, "Do you wish to continue with Disk Debug On?");
    reports.Answer = AnswerNo;
    disks.DiskCommand(1, true, false);
    EXPECT_FALSE(disks.Options.DiskDebugMode);
    EXPECT_EQ(window.DebugMarks, (std::vector<bool>{true, false}));
    disks.DiskCommand(1, true, false);
    EXPECT_EQ(reports.Shown.size(), 2u);
}

TEST_F(NdiCommandTest, StopAnswerStopsTheMachine) {
    // Set first, so that finding it false at the end shows that the answer stopped the machine.
    m.Run.Running = true;
    reports.Answer = AnswerStop;
    Ask(1, 0, 1);
    // The command still returns its status after Stop, and the window is told once.
    EXPECT_EQ(disks.DiskCommand(1, true, false), 1);  // no image
    EXPECT_EQ(window.Stops, 1);
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(reports.Shown[0].Caption, " Image File Error");
    EXPECT_TRUE(reports.Shown[0].FileInfo.has_value());
}

}  // namespace
}  // namespace navo

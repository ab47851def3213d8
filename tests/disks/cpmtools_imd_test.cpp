// An IMD image made by libdsk's dsktrans from a cpmtools disk reads sector for sector as
// the raw image does, and, holding compressed records, mounts read-only.

#include <gtest/gtest.h>

#include "cpm_system_disk.h"

namespace navo {
namespace {

using testing::CpmSystemFile;
using testing::RunIn;
using testing::ScratchDir;

constexpr std::size_t kRawSize = 77 * 26 * 128;

// libdsk knows no 8-inch format of its own.
constexpr const char* kLibdskrc =
    "[ibm3740]\n"
    "description = 8-inch single-sided single density\n"
    "sides = alt\ncylinders = 77\nheads = 1\nsecsize = 128\nsectors = 26\nsecbase = 1\n"
    "datarate = SD\nfm = Y\nfiller = 0xe5\n";

class CpmtoolsImdTest : public testing::DiskTest {};

TEST_F(CpmtoolsImdTest, ReadsLikeTheRawImageAndRefusesWrites) {
    std::filesystem::copy_file(NAVO_CPM_DISKDEFS, dir.File("diskdefs"));
    std::filesystem::copy_file(CpmSystemFile("stat.com"), dir.File("STAT.COM"));
    const std::string rc(kLibdskrc);
    dir.Write(".libdskrc", std::vector<uint8_t>(rc.begin(), rc.end()));
    std::string log;
    ASSERT_TRUE(RunIn(dir, {"mkfs.cpm", "-f", "ibm-3740", "raw.img"}, &log)) << log;
    auto raw = ScratchDir::Read(dir.File("raw.img"));
    raw.resize(kRawSize, 0xE5);
    dir.Write("raw.img", raw);
    ASSERT_TRUE(RunIn(dir, {"cpmcp", "-f", "ibm-3740", "raw.img", "STAT.COM", "0:"}, &log)) << log;
    raw = ScratchDir::Read(dir.File("raw.img"));
    ASSERT_TRUE(RunIn(dir, testing::Words("dsktrans -itype raw -otype imd -format ibm3740 raw.img disk.imd"), &log,
                      {"HOME=" + dir.File("")}))
        << log;
    const auto imd = ScratchDir::Read(dir.File("disk.imd"));

    ASSERT_TRUE(disks.MountDrive(2, dir.File("disk.imd"), "disk.imd", false));
    DriveRecord& r = disks.Drives[2];
    EXPECT_TRUE(r.IsIMD);
    EXPECT_TRUE(r.DriveReadOnly);  // the empty sectors are stored compressed
    EXPECT_EQ(host.Boxes.back().Title, "IMD File will Open READ ONLY");
    r.Cylinders = 77, r.Heads = 1, r.SectorsPerTrack = 26;

    std::size_t differing = 0;
    for (int track = 0; track < 77; ++track)
        for (int sector = 1; sector <= 26; ++sector) {
            Ask(2, track, sector);
            ASSERT_EQ(disks.DiskCommand(1, false, false), 0) << track << " " << sector;
            const auto at = raw.begin() + (track * 26 + sector - 1) * 128;
            differing += disks.SectorReadBuffer != std::vector<uint8_t>(at, at + 128);
        }
    EXPECT_EQ(differing, 0u);

    for (int i = 0; i < 128; ++i) m.Mem.At(0x4000 + i, 0) = 0x42;
    // The guest's write, through the command register.
    Ask(2, 2, 1, 0x4000);
    disks.DiskPortOut(0, 0, 2);
    EXPECT_EQ(disks.DiskPortIn(8, 0), 2);
    EXPECT_EQ(disks.Request.Status1 & kStatus1WriteProtected, kStatus1WriteProtected);
    EXPECT_EQ(ScratchDir::Read(dir.File("disk.imd")), imd);
}

}  // namespace
}  // namespace navo

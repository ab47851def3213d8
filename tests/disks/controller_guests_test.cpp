// CP/M programs driving the Intellec MDS and DSfdc1 controllers under navo-cpmrun: the
// mixed map 2 reaches their ports only through --remap, the programs poll and print the
// controllers' own status and result bytes (or take the Intellec's interrupt through the
// stub the settings assign it, or reset the machine by reading a DSfdc1 register and boot
// from it), and what they copy lands in the raw image. An IMD image mounted headless gives
// the FIF and the WD179x its own geometry.

#include <gtest/gtest.h>

#include <filesystem>

#include "cpm_system_disk.h"
#include "floppy_fixture.h"

namespace navo {
namespace {

using testing::kSsSdSize;
using testing::kTrackBytes;
using testing::ScratchDir;

// Drive A:'s geometry, and Intellec controller 0 as a single-density controller of two units.
constexpr const char* kSettings =
    "[Drives]\nDrive1Cylinders=77\nDrive1Heads=1\nDrive1SectorsPerTrack=26\n"
    "[IO]\nIntelFDC0DoubleDensity=False\n";

class ControllerGuestTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("a.dsk", pattern);
        dir.Write("navo.ini", std::vector<uint8_t>(kSettings, kSettings + std::char_traits<char>::length(kSettings)));
    }
    // Runs the program with drive A: mounted; gives its standard output.
    std::string Run(const char* program, const std::string& options, int exitCode = 0) {
        std::filesystem::copy_file(program, dir.File("guest.com"), std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> args = testing::Words("--settings navo.ini --drive A=a.dsk " + options);
        args.push_back("guest.com");
        const testing::RunResult r = testing::RunCpmRun(args, testing::RunOptions().In(dir.File("")));
        EXPECT_EQ(r.Code, exitCode) << options;
        return r.Out;
    }
    std::vector<uint8_t> Sectors(const std::vector<uint8_t>& image, int cylinder, int sector, int count = 1) {
        const auto at = image.begin() + static_cast<std::ptrdiff_t>(cylinder * kTrackBytes + (sector - 1) * 128);
        return {at, at + count * 128};
    }

    ScratchDir dir;
    const std::vector<uint8_t> pattern = testing::PatternImage(kSsSdSize);
};

TEST_F(ControllerGuestTest, IntellecCopyAndRefusedParameterBlocks) {
    // The ready change of the mounted drive, the read, the write, sectors 26-27 (address
    // error), unit 1 without an image (not ready, and the failed read's error bit), then the
    // status: unit 0 ready.
    EXPECT_EQ(Run(NAVO_MDS_COPY, "--remap 30-3F=6"), " 02 40 00 00 00 00 00 08 00 84 09\r\n");
    const auto image = ScratchDir::Read(dir.File("a.dsk"));
    ASSERT_EQ(image.size(), pattern.size());
    EXPECT_EQ(Sectors(image, 4, 6, 2), Sectors(pattern, 3, 5, 2));
    EXPECT_NE(Sectors(pattern, 4, 6, 2), Sectors(pattern, 3, 5, 2));
    // dd finds the copy where the sector numbers put it: 128-byte records 109-110 (cylinder
    // 4 of 26 sectors, from its sector 6) equal records 82-83 of the original.
    dir.Write("orig.dsk", pattern);
    std::string log;
    EXPECT_TRUE(testing::RunIn(dir, testing::Words("dd if=a.dsk of=to.bin bs=128 skip=109 count=2"), &log) &&
                testing::RunIn(dir, testing::Words("dd if=orig.dsk of=from.bin bs=128 skip=82 count=2"), &log) &&
                testing::RunIn(dir, {"cmp", "to.bin", "from.bin"}, &log))
        << log;
    // Only those two sectors changed.
    auto expected = pattern;
    std::copy_n(pattern.begin() + 3 * kTrackBytes + 4 * 128, 256, expected.begin() + 4 * kTrackBytes + 5 * 128);
    EXPECT_EQ(image, expected);
}

TEST_F(ControllerGuestTest, DSfdc1CopyAndARefusedHeader) {
    // Read on cylinder 0, write on cylinder 2, the refused header, DMA low reads 0.
    EXPECT_EQ(Run(NAVO_DS_COPY, "--remap 7C-7F=6"), " 0E 0A 1A 00\r\n");
    const auto image = ScratchDir::Read(dir.File("a.dsk"));
    auto expected = pattern;
    std::copy_n(pattern.begin() + 4 * 128, 128, expected.begin() + 2 * kTrackBytes + 2 * 128);
    EXPECT_EQ(image, expected);
    EXPECT_NE(Sectors(pattern, 2, 3), Sectors(pattern, 0, 5));
}


TEST_F(ControllerGuestTest, IntellecInterruptThroughItsAssignedStub) {
    // The ready change; the handler's result type and byte and its count after the enabled
    // recalibrate; the count after the one whose channel word keeps the interrupt off; the
    // status with that request pending and unit 0 ready. The program takes some 500
    // instructions; one whose interrupt never comes would wait for ever, so the run ends
    // at the limit (exit code 3).
    const std::string options = "--remap 30-3F=6 --remap 5E=6 --max-instructions 100000";
    EXPECT_EQ(Run(NAVO_MDS_INT, options + " --setting InterruptAssignments/IntelFDC0Interrupt=30"),
              " 02 00 00 01 01 0D\r\n");
    // Without a stub the request never reaches the processor: the program waits at its loop.
    EXPECT_EQ(Run(NAVO_MDS_INT, options, 3), " 02");
}


TEST_F(ControllerGuestTest, DSfdc1RegisterReadsThatResetTheMachine) {
    // The reset lands after the IN: the program starts again at the warm boot, so what it
    // would print after that IN never comes.
    const struct {
        const char* Options;
        const char* Printed;
    } cases[] = {{"", "ABC"},
                 {"--dsfdc1-options 04", "A"},
                 {"--dsfdc1-options 02", "AB"},
                 {"--dsfdc1-options 80", "ABC"}};
    for (const auto& c : cases)
        EXPECT_EQ(Run(NAVO_DS_RESET, std::string("--remap 7C-7F=6 ") + c.Options), c.Printed) << c.Options;
    // Not a hex byte: refused before anything runs.
    EXPECT_EQ(Run(NAVO_DS_RESET, "--dsfdc1-options 104", 64), "");
}


TEST_F(ControllerGuestTest, DSfdc1BootsFromTheResetItsRegisterReadCauses) {
    // Drive A:'s sector 1 holds a boot sector that prints "BOOTED".
    auto image = pattern;
    const auto boot = ScratchDir::Read(NAVO_DS_BOOT_SECTOR);
    ASSERT_FALSE(boot.empty());
    ASSERT_LE(boot.size(), 128u);
    std::copy(boot.begin(), boot.end(), image.begin());
    dir.Write("a.dsk", image);
    EXPECT_EQ(Run(NAVO_DS_BOOT, "--remap 7C-7F=6"), "X");                          // no reset
    EXPECT_EQ(Run(NAVO_DS_BOOT, "--remap 7C-7F=6 --dsfdc1-options 04"), "");         // reset, no boot
    EXPECT_EQ(Run(NAVO_DS_BOOT, "--remap 7C-7F=6 --dsfdc1-options 05"), "BOOTED\r\n");  // reset and boot
}

// An IMD image mounted with no one to confirm the drive properties dialog: the drive takes
// the format the dialog takes from the image, as its OK would store it, and the controllers
// that address by cylinder and head find cylinder 1 of a single-sided 8-inch image where it
// is, not at the image's track 2 (the profile's navo144 has two heads of 72 sectors). The
// WD179x asks for an 8-inch drive where the image names its 500 kHz clock: it reads once the
// clock compare does not care.
TEST(ImdMountTest, TheDriveTakesTheImagesFormat) {
    ScratchDir dir;
    std::vector<testing::ImdTrackSpec> tracks;
    for (int c = 0; c < 77; ++c)
        tracks.push_back(testing::DataTrack(static_cast<uint8_t>(c), 0, 26, 1, 0, static_cast<uint8_t>(0x30 + 3 * c)));
    dir.Write("sssd.imd", testing::BuildImd("IMD 1.18: 8-inch single-sided", tracks));
    std::filesystem::copy_file(NAVO_IMD_CYLINDER1, dir.File("guest.com"));
    const testing::RunResult r = testing::RunCpmRun(testing::Words("--io-map 6 --setting Disk/DiskClockCompare=0 --drive A=sssd.imd,ro guest.com"),
                                                    testing::RunOptions().In(dir.File("")));
    EXPECT_EQ(r.Code, 0) << r.Err;
    // The FIF's status (01: done) and first byte, the WD179x's status and first byte.
    EXPECT_EQ(r.Out, " 01 33 00 33\r\n");
    EXPECT_NE(r.Err.find("navo-cpmrun: drive A: takes the format of its IMD image: 1 head, 77 cylinders, 26 "
                         "sectors a track of 128 bytes\n"),
              std::string::npos)
        << r.Err;
}

// An image whose format fails the dialog's checks is not mounted: the run is refused with
// the rule texts before the guest starts.
TEST(ImdMountTest, AFormatNoDriveCanHaveIsRefused) {
    const struct {
        const char* Name;
        std::vector<testing::ImdTrackSpec> Tracks;
        const char* Rule;
    } cases[] = {
        {"no track records", {}, "Sectors Per Track"},
        {"a track of no sectors", {testing::DataTrack(0, 0, 0, 1)}, "Sectors Per Track"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ScratchDir dir;
        dir.Write("bad.imd", testing::BuildImd("IMD 1.18: bad", c.Tracks));
        std::filesystem::copy_file(NAVO_IMD_CYLINDER1, dir.File("guest.com"));
        const testing::RunResult r = testing::RunCpmRun(testing::Words("--io-map 6 --drive A=bad.imd,ro guest.com"),
                                                        testing::RunOptions().In(dir.File("")));
        EXPECT_EQ(r.Code, 66);
        EXPECT_EQ(r.Out, "");
        const std::size_t at = r.Err.find("navo-cpmrun: drive A: the format of IMD image bad.imd cannot be a drive's: ");
        ASSERT_NE(at, std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find(c.Rule, at), std::string::npos) << r.Err;
    }
}

}  // namespace
}  // namespace navo

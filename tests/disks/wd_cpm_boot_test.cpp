// CP/M 2.2 booted through the 16/64FDC board's WD179x under navo-cpmrun: a boot ROM run as
// the program reads the two system tracks of an IBM 3740 disk (cpmtools' "ibm-3740") by
// multiple-record reads, and a BIOS moves every sector through the data register. From
// the raw image and from its IMD copy it reaches the prompt, DIR and TYPE work, and what
// PIP writes on the raw image reads back with cpmtools.

#include <gtest/gtest.h>

#include "cpm_system_disk.h"
#include "floppy_fixture.h"

namespace navo {
namespace {

using testing::CpmSystemFile;
using testing::kSsSdSize;
using testing::RunCpmRun;
using testing::RunIn;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;
using testing::Words;

// libdsk knows no 8-inch format of its own.
constexpr const char* kLibdskrc =
    "[ibm3740]\n"
    "description = 8-inch single-sided single density\n"
    "sides = alt\ncylinders = 77\nheads = 1\nsecsize = 128\nsectors = 26\nsecbase = 1\n"
    "datarate = SD\nfm = Y\nfiller = 0xe5\n";

// Drive A:'s geometry, which the WD179x's cylinder and head addressing goes through.
constexpr const char* kSettings = "[Drives]\nDrive1Cylinders=77\nDrive1Heads=1\nDrive1SectorsPerTrack=26\n";

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

class WdCpmBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(NAVO_CPM_DISKDEFS, dir.File("diskdefs"));
        std::filesystem::copy_file(CpmSystemFile("stat.com"), dir.File("STAT.COM"));
        std::filesystem::copy_file(CpmSystemFile("pip.com"), dir.File("PIP.COM"));
        std::filesystem::copy_file(NAVO_WD_BOOT, dir.File("wdboot.com"));
        dir.Write("HELLO.TXT", Text("Hello through the WD179x\r\n\x1A"));
        dir.Write("wd.ini", Text(kSettings));
        dir.Write(".libdskrc", Text(kLibdskrc));

        std::string log;
        ASSERT_TRUE(RunIn(dir, {"mkfs.cpm", "-f", "ibm-3740", "sys.dsk"}, &log)) << log;
        auto image = ScratchDir::Read(dir.File("sys.dsk"));
        image.resize(kSsSdSize, 0xE5);
        // The system tracks: CCP and BDOS in the first 44 sectors, the BIOS after them.
        const auto ccp = ScratchDir::Read(CpmSystemFile("ccpbdos.bin"));
        const auto bios = ScratchDir::Read(NAVO_WD_BIOS);
        ASSERT_EQ(ccp.size(), 44u * 128);
        ASSERT_LE(bios.size(), 8u * 128);
        std::copy(ccp.begin(), ccp.end(), image.begin());
        std::copy(bios.begin(), bios.end(), image.begin() + 44 * 128);
        dir.Write("sys.dsk", image);
        ASSERT_TRUE(RunIn(dir, Words("cpmcp -f ibm-3740 sys.dsk HELLO.TXT STAT.COM PIP.COM 0:"), &log)) << log;
    }

    // Boots drive A: from `image` with the typed lines; gives standard output.
    std::string Boot(const std::string& image, const std::string& typed, int& code) {
        const RunResult r = RunCpmRun({"--settings", "wd.ini", "--drive", "A=" + image, "wdboot.com"},
                                      RunOptions().Stdin(typed).In(dir.File("")));
        code = r.Code;
        errors = r.Err;
        return r.Out;
    }
    const std::string& Errors() const { return errors; }

    ScratchDir dir;
    std::string errors;  // the last boot's standard error
};

TEST_F(WdCpmBootTest, RawImage) {
    int code = -1;
    const std::string out = Boot("sys.dsk", "DIR\rTYPE HELLO.TXT\rPIP X.COM=STAT.COM\rDIR X.COM\r", code);
    EXPECT_EQ(code, 0) << Errors();
    EXPECT_EQ(out.rfind("\r\nA>", 0), 0u) << out;
    EXPECT_NE(out.find("A: HELLO    TXT : STAT     COM : PIP      COM"), std::string::npos) << out;
    EXPECT_NE(out.find("TYPE HELLO.TXT\r\r\nHello through the WD179x\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("DIR X.COM\r\r\nA: X        COM"), std::string::npos) << out;
    EXPECT_EQ(out.find('?'), std::string::npos) << out;

    std::string log;
    ASSERT_TRUE(RunIn(dir, {"cpmcp", "-f", "ibm-3740", "sys.dsk", "0:X.COM", "x.com"}, &log)) << log << out;
    EXPECT_EQ(ScratchDir::Read(dir.File("x.com")), ScratchDir::Read(CpmSystemFile("stat.com")));
}

TEST_F(WdCpmBootTest, ImdImage) {
    std::string log;
    ASSERT_TRUE(RunIn(dir, Words("dsktrans -itype raw -otype imd -format ibm3740 sys.dsk sys.imd"), &log,
                      {"HOME=" + dir.File("")}))
        << log;
    // The drive takes the image's format, whose clock (libdsk's 300 kHz FM) is no 8-inch
    // drive's: the WD179x finds its sectors once the clock compare does not care.
    dir.Write("wd.ini", Text(std::string(kSettings) + "[Disk]\nDiskClockCompare=0\n"));
    int code = -1;
    const std::string out = Boot("sys.imd", "DIR\rTYPE HELLO.TXT\r", code);
    EXPECT_EQ(code, 0) << Errors();
    EXPECT_EQ(out.rfind("\r\nA>", 0), 0u) << out;
    EXPECT_NE(out.find("A: HELLO    TXT : STAT     COM : PIP      COM"), std::string::npos) << out;
    EXPECT_NE(out.find("TYPE HELLO.TXT\r\r\nHello through the WD179x\r\n"), std::string::npos) << out;
}

// The FIF's port reaches the guest under map 2 only through navo-cpmrun's --remap.
TEST(CpmRunRemapTest, AGuestCopiesASectorThroughTheFif) {
    ScratchDir dir;
    const auto pattern = testing::PatternImage(kSsSdSize);
    dir.Write("a.dsk", pattern);
    dir.Write("wd.ini", Text(kSettings));
    std::filesystem::copy_file(NAVO_FIF_COPY, dir.File("fifcopy.com"));
    auto run = [&dir](const std::string& options) {
        std::vector<std::string> args = Words("--settings wd.ini --drive A=a.dsk " + options);
        args.push_back("fifcopy.com");
        const RunResult r = RunCpmRun(args, RunOptions().In(dir.File("")));
        EXPECT_EQ(r.Code, 0);
        return r.Out;
    };
    const std::size_t from = 3 * testing::kTrackBytes + 4 * 128, to = 4 * testing::kTrackBytes + 5 * 128;

    EXPECT_EQ(run(""), " 00 00\r\n");  // the native map: nothing answers
    EXPECT_EQ(ScratchDir::Read(dir.File("a.dsk")), pattern);

    EXPECT_EQ(run("--remap 2A=6"), " 01 01\r\n");
    const auto image = ScratchDir::Read(dir.File("a.dsk"));
    ASSERT_EQ(image.size(), pattern.size());
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + to, image.begin() + to + 128),
              std::vector<uint8_t>(pattern.begin() + from, pattern.begin() + from + 128));
    EXPECT_NE(pattern[to], pattern[from]);
}

}  // namespace
}  // namespace navo

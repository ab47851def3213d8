// The system disk's DLOAD and DROP never lose a file: a wildcard name is refused before
// anything changes, a copy replaces a file of its name only once it is whole, and a full
// disk or directory, or a read-only file, leaves that file as it was with no temporary file
// behind. Run with navo-cpmrun on a copy of the shipped disk; cpmtools reads back what is on it.

#include <gtest/gtest.h>

#include "cpm_system_disk.h"

namespace navo {
namespace {

using testing::CpmRun;
using testing::kCpmFormat;
using testing::RunIn;
using testing::RunOptions;
using testing::RunResult;
using testing::RunTool;
using testing::ScratchDir;
using testing::Words;

constexpr const char* kShippedNames[] = {"dload.com", "drop.com", "hello.com", "pip.com", "readme.txt", "stat.com"};

class TransferProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string log;
        ASSERT_TRUE(testing::CopySystemDisk(dir, "sys.dsk", {}, log)) << log;
        shipped = ScratchDir::Read(dir.File("sys.dsk"));
        readme = FileOnDisk("README.TXT");
    }

    // What cpmls lists, one name a line.
    std::string Listing() {
        return RunTool({"cpmls", "-f", kCpmFormat, "sys.dsk"}, RunOptions().In(dir.File("")).Timeout(60)).Out;
    }
    // Every shipped file is still on the disk and no temporary file is left.
    void ExpectEveryFileAndNoTemporary() {
        const std::string listed = Listing();
        for (const char* name : kShippedNames) EXPECT_NE(listed.find(name), std::string::npos) << name << "\n" << listed;
        EXPECT_EQ(listed.find("$$$"), std::string::npos) << listed;
    }
    // A file of user 0 copied out of the disk.
    std::vector<uint8_t> FileOnDisk(const std::string& name) {
        std::filesystem::create_directories(dir.File("out"));
        std::filesystem::remove(dir.File("out/copy"));
        std::string log;
        EXPECT_TRUE(RunIn(dir, {"cpmcp", "-f", kCpmFormat, "sys.dsk", "0:" + name, "out/copy"}, &log)) << log;
        return ScratchDir::Read(dir.File("out/copy"));
    }
    // Host bytes of the given size, as CP/M keeps them: padded with Ctrl-Z to the record.
    static std::vector<uint8_t> Bytes(std::size_t size) {
        std::vector<uint8_t> b(size);
        for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 13 + 1);
        return b;
    }
    static std::vector<uint8_t> Padded(std::vector<uint8_t> b) {
        b.resize((b.size() + 127) / 128 * 128, 0x1A);
        return b;
    }
    // Leaves the disk with far less room than `big.bin` needs: a host file of 1,300,000
    // bytes put on with cpmtools (about 130k stay free), and a 300,000-byte host file.
    void FillTheDisk() {
        dir.Write("FILLER.DAT", Bytes(1300000));
        std::string log;
        ASSERT_TRUE(RunIn(dir, {"cpmcp", "-f", kCpmFormat, "sys.dsk", "FILLER.DAT", "0:"}, &log)) << log;
        dir.Write("big.bin", Bytes(300000));
    }
    // Fills the directory's 128 entries with empty files.
    void FillTheDirectory() {
        std::vector<std::string> cpmcp = {"cpmcp", "-f", kCpmFormat, "sys.dsk"};
        for (int i = 0; i < 128; ++i) {
            const std::string name = "E" + std::to_string(i) + ".DAT";
            dir.Write(name, {});
            cpmcp.push_back(name);
        }
        cpmcp.push_back("0:");
        RunIn(dir, cpmcp);  // fails once the directory is full, as it should
    }
    // Each free space STAT reported, as "A: R/W, Space: 1404k".
    static std::vector<std::string> Spaces(const std::string& out) {
        std::vector<std::string> found;
        for (std::size_t at = 0; (at = out.find("A: R/W, Space: ", at)) != std::string::npos; ++at)
            found.push_back(out.substr(at, out.find('\r', at) - at));
        return found;
    }

    ScratchDir dir;
    std::vector<uint8_t> shipped, readme;
};

// The reproducer's case and its siblings: each wildcard name is refused with a word, and
// the image stays as it was, byte for byte.
TEST_F(TransferProgramsTest, DloadRefusesAWildcardNameAndChangesNothing) {
    dir.Write("in.txt", Bytes(5));
    const RunResult r = CpmRun(dir, Words("--drive A=sys.dsk --download in.txt --boot"),
                               "DLOAD *.COM\rDLOAD *.*\rDLOAD HEL?O.COM\rDLOAD B:*.TXT\rDIR\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    std::size_t refusals = 0;
    for (std::size_t at = 0; (at = r.Out.find("DLOAD copies into one file: NAME.EXT without * or ?", at)) !=
                             std::string::npos;
         ++at)
        ++refusals;
    EXPECT_EQ(refusals, 4u) << r.Out;
    EXPECT_NE(r.Out.find("A: README   TXT : HELLO    COM : DROP     COM : DLOAD    COM\r\n"
                         "A: PIP      COM : STAT     COM\r\nA>"),
              std::string::npos)
        << r.Out;
    EXPECT_TRUE(ScratchDir::Read(dir.File("sys.dsk")) == shipped);
}

// DLOAD and DROP put a file of an existing name in place of the old one, with no
// temporary file left.
TEST_F(TransferProgramsTest, ACopyReplacesAFileOfItsName) {
    dir.Write("data.bin", Bytes(300));
    dir.Write("readme.txt", Bytes(1000));
    const RunResult r =
        CpmRun(dir, Words("--drive A=sys.dsk --download data.bin --drop readme.txt --boot"), "DLOAD HELLO.COM\rDROP\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("DLOAD HELLO.COM\r\r\nHELLO.COM: 3 records\r\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("DROP\r\r\n00:README.TXT: 8 records\r\n"), std::string::npos) << r.Out;
    EXPECT_EQ(FileOnDisk("HELLO.COM"), Padded(Bytes(300)));
    EXPECT_EQ(FileOnDisk("README.TXT"), Padded(Bytes(1000)));
    ExpectEveryFileAndNoTemporary();
}

// A copy that does not fit leaves the old file whole, frees what it took and says so; DROP
// then frees the drop zone.
TEST_F(TransferProgramsTest, AFullDiskLeavesTheOldFileAsItWas) {
    FillTheDisk();
    const RunResult r = CpmRun(dir, Words("--drive A=sys.dsk --download big.bin --drop big.bin --boot"),
                               "STAT\rDLOAD README.TXT\rSTAT\rDROP\rSTAT\rDROP\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("DLOAD README.TXT\r\r\nDisk full: README.TXT left as it was\r\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("DROP\r\r\nDisk full: 00:BIG.BIN left as it was\r\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("DROP\r\r\nThe drop zone is empty"), std::string::npos) << r.Out;
    // The room the copies took is free again.
    const std::vector<std::string> spaces = Spaces(r.Out);
    ASSERT_EQ(spaces.size(), 3u) << r.Out;
    EXPECT_EQ(spaces[1], spaces[0]);
    EXPECT_EQ(spaces[2], spaces[0]);
    EXPECT_EQ(FileOnDisk("README.TXT"), readme);
    ExpectEveryFileAndNoTemporary();
    EXPECT_EQ(Listing().find("big.bin"), std::string::npos);
}

TEST_F(TransferProgramsTest, AFullDirectoryLeavesTheOldFileAsItWas) {
    FillTheDirectory();
    dir.Write("readme.txt", Bytes(1000));
    const std::vector<uint8_t> full = ScratchDir::Read(dir.File("sys.dsk"));
    const RunResult r = CpmRun(dir, Words("--drive A=sys.dsk --download readme.txt --drop readme.txt --boot"),
                               "DLOAD README.TXT\rDROP\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("DLOAD README.TXT\r\r\nNo directory space: README.TXT left as it was\r\n"), std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("DROP\r\r\nNo directory space: 00:README.TXT left as it was\r\n"), std::string::npos) << r.Out;
    EXPECT_TRUE(ScratchDir::Read(dir.File("sys.dsk")) == full);
    EXPECT_EQ(FileOnDisk("README.TXT"), readme);
    ExpectEveryFileAndNoTemporary();
}

// A file with CP/M's read-only attribute is refused before anything is written: the BDOS
// would refuse only the deletion of the old file, after the copy.
TEST_F(TransferProgramsTest, AReadOnlyFileIsRefusedBeforeTheCopy) {
    dir.Write("readme.txt", Bytes(1000));
    const RunResult r = CpmRun(dir, Words("--drive A=sys.dsk --download readme.txt --drop readme.txt --boot"),
                               "STAT README.TXT $R/O\rDLOAD README.TXT\rDROP\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("DLOAD README.TXT\r\r\nFile is read-only: README.TXT left as it was\r\n"), std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("DROP\r\r\nFile is read-only: 00:README.TXT left as it was\r\n"), std::string::npos) << r.Out;
    EXPECT_EQ(FileOnDisk("README.TXT"), readme);
    ExpectEveryFileAndNoTemporary();
}

}  // namespace
}  // namespace navo

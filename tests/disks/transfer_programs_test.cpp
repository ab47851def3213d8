// The system disk's DLOAD and DROP never lose a file: a wildcard name is refused before
// anything changes, a copy replaces a file of its name only once it is whole, its temporary
// file is never a file of the user's, and a full disk or directory, a read-only file or a
// host file not read whole leaves that file as it was with no temporary file behind; DROP
// goes on after a refused file and names the files a full disk leaves out. Run with
// navo-cpmrun on a copy of the shipped disk; cpmtools reads back what is on it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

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
    // Every shipped file is still on the disk and no temporary file is left: no name with
    // "$$" but the user's own `dollarFiles`.
    void ExpectEveryFileAndNoTemporary(const std::vector<std::string>& dollarFiles = {}) {
        const std::string listed = Listing();
        for (const char* name : kShippedNames) EXPECT_NE(listed.find(name), std::string::npos) << name << "\n" << listed;
        std::vector<std::string> dollars;
        std::istringstream lines(listed);
        for (std::string line; std::getline(lines, line);)
            if (line.find("$$") != std::string::npos) dollars.push_back(line);
        EXPECT_EQ(dollars, dollarFiles) << listed;
    }
    // Puts a host file of these bytes on the disk as a file of user 0.
    void PutOnDisk(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(dir.File("put"));
        dir.Write("put/" + name, bytes);
        std::string log;
        ASSERT_TRUE(RunIn(dir, {"cpmcp", "-f", kCpmFormat, "sys.dsk", "put/" + name, "0:" + name}, &log)) << log;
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
    // Fills the directory's 128 entries with empty files, and frees `left` of them again.
    void FillTheDirectory(int left = 0) {
        std::vector<std::string> cpmcp = {"cpmcp", "-f", kCpmFormat, "sys.dsk"};
        for (int i = 0; i < 128; ++i) {
            const std::string name = "E" + std::to_string(i) + ".DAT";
            dir.Write(name, {});
            cpmcp.push_back(name);
        }
        cpmcp.push_back("0:");
        RunIn(dir, cpmcp);  // fails once the directory is full, as it should
        for (int i = 0; i < left; ++i) {
            std::string log;
            ASSERT_TRUE(RunIn(dir, {"cpmrm", "-f", kCpmFormat, "sys.dsk", "0:E" + std::to_string(i) + ".DAT"}, &log))
                << log;
        }
    }
    // Runs navo-cpmrun with standard input from a named pipe that gets `typed` only once the
    // guest's first prompt ("A>") is out and `meanwhile` has run: the drop, made before
    // the boot, can then change under the guest.
    RunResult CpmRunAfterPrompt(const std::vector<std::string>& args, const std::string& typed,
                                const std::function<void()>& meanwhile) {
        const std::string pipe = dir.File("typed"), out = dir.File("out.txt");
        std::filesystem::remove(pipe);
        EXPECT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        std::thread typist([&] {
            // The limit ends the waits of a run that never starts or never prompts.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            const auto waitFor = [&](const std::function<bool()>& done) {
                while (!done() && std::chrono::steady_clock::now() < limit)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            };
            int fd = -1;  // opens once the run has opened its end
            waitFor([&] { return (fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; });
            waitFor([&] { return testing::FileText(out).ends_with("A>"); });
            meanwhile();
            if (fd >= 0) {
                EXPECT_EQ(::write(fd, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
                ::close(fd);
            }
        });
        RunResult r = testing::RunCpmRun(args, RunOptions().StdinFrom(pipe).StdoutTo(out).In(dir.File("")).Timeout(90));
        typist.join();
        r.Out = testing::FileText(out);
        return r;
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
    const RunResult r = CpmRun(
        dir, Words("--drive A=sys.dsk --download in.txt --boot"),
        "DLOAD *.COM\rDLOAD *.*\rDLOAD HEL?O.COM\rDLOAD B:*.TXT\rDLOAD HELLO.*\rDLOAD README.T?T\rDIR\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    std::size_t refusals = 0;
    for (std::size_t at = 0; (at = r.Out.find("DLOAD copies into one file: NAME.EXT without * or ?", at)) !=
                             std::string::npos;
         ++at)
        ++refusals;
    EXPECT_EQ(refusals, 6u) << r.Out;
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
// The copying ends there: DROP names the files after it as not copied. A file of type $$$
// is left as it was too (its copy once began by deleting it).
TEST_F(TransferProgramsTest, AFullDiskLeavesTheOldFileAsItWas) {
    FillTheDisk();
    const std::vector<uint8_t> keep = Bytes(18);
    PutOnDisk("KEEP.$$$", keep);
    dir.Write("small.txt", Bytes(10));
    const RunResult r =
        CpmRun(dir, Words("--drive A=sys.dsk --download big.bin --drop big.bin --drop small.txt --boot"),
               "STAT\rDLOAD README.TXT\rSTAT\rDROP\rSTAT\rDROP\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("DLOAD README.TXT\r\r\nDisk full: README.TXT left as it was\r\n"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("DROP\r\r\nDisk full: 00:BIG.BIN left as it was\r\nNot copied: 00:SMALL.TXT\r\n\r\nA>"),
              std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("DROP\r\r\nThe drop zone is empty"), std::string::npos) << r.Out;
    // The room the copies took is free again.
    const std::vector<std::string> spaces = Spaces(r.Out);
    ASSERT_EQ(spaces.size(), 3u) << r.Out;
    EXPECT_EQ(spaces[1], spaces[0]);
    EXPECT_EQ(spaces[2], spaces[0]);
    EXPECT_EQ(FileOnDisk("README.TXT"), readme);

    const RunResult k = CpmRun(dir, Words("--drive A=sys.dsk --download big.bin --boot"), "DLOAD KEEP.$$$\r");
    EXPECT_EQ(k.Code, 0) << k.Err;
    EXPECT_NE(k.Out.find("DLOAD KEEP.$$$\r\r\nDisk full: KEEP.$$$ left as it was\r\n"), std::string::npos) << k.Out;
    EXPECT_EQ(FileOnDisk("KEEP.$$$"), keep);
    ExpectEveryFileAndNoTemporary({"keep.$$$"});
    EXPECT_EQ(Listing().find("big.bin"), std::string::npos);
    EXPECT_EQ(Listing().find("small.txt"), std::string::npos);
}

// The copy's temporary file is never a file of the user's: DLOAD of KEEP.COM keeps a
// KEEP.$$$ on the disk, and DROP of KEEP.$$$ and KEEP.COM copies both.
TEST_F(TransferProgramsTest, AFileOfTypeDollarIsCopiedAndNeverTakenForTheTemporary) {
    const std::vector<uint8_t> keep = Bytes(18);
    PutOnDisk("KEEP.$$$", keep);
    dir.Write("com.bin", Bytes(300));
    RunResult r = CpmRun(dir, Words("--drive A=sys.dsk --download com.bin --boot"), "DLOAD KEEP.COM\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("DLOAD KEEP.COM\r\r\nKEEP.COM: 3 records\r\n"), std::string::npos) << r.Out;
    EXPECT_EQ(FileOnDisk("KEEP.$$$"), keep);
    EXPECT_EQ(FileOnDisk("KEEP.COM"), Padded(Bytes(300)));

    std::filesystem::create_directories(dir.File("h"));
    dir.Write("h/KEEP.$$$", Bytes(200));
    dir.Write("h/KEEP.COM", Bytes(100));
    r = CpmRun(dir, Words("--drive A=sys.dsk --drop h/KEEP.$$$ --drop h/KEEP.COM --boot"), "DROP\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("DROP\r\r\n00:KEEP.$$$: 2 records\r\n00:KEEP.COM: 1 record\r\n"), std::string::npos)
        << r.Out;
    EXPECT_EQ(FileOnDisk("KEEP.$$$"), Padded(Bytes(200)));
    EXPECT_EQ(FileOnDisk("KEEP.COM"), Padded(Bytes(100)));
    ExpectEveryFileAndNoTemporary({"keep.$$$"});
}

// No entry for the copy at all, or none for its second 16 KB: either is "No directory
// space", never "Disk full".
TEST_F(TransferProgramsTest, AFullDirectoryLeavesTheOldFileAsItWas) {
    const struct {
        int Left;  // free directory entries
        std::size_t Size;
    } rows[] = {{0, 1000}, {1, 20000}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Left);
        std::string log;
        ASSERT_TRUE(testing::CopySystemDisk(dir, "sys.dsk", {}, log)) << log;
        FillTheDirectory(row.Left);
        dir.Write("readme.txt", Bytes(row.Size));
        const std::vector<uint8_t> full = ScratchDir::Read(dir.File("sys.dsk"));
        const RunResult r = CpmRun(dir, Words("--drive A=sys.dsk --download readme.txt --drop readme.txt --boot"),
                                   "DLOAD README.TXT\rDROP\r");
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_NE(r.Out.find("DLOAD README.TXT\r\r\nNo directory space: README.TXT left as it was\r\n"),
                  std::string::npos)
            << r.Out;
        EXPECT_NE(r.Out.find("DROP\r\r\nNo directory space: 00:README.TXT left as it was\r\n"), std::string::npos)
            << r.Out;
        if (row.Left == 0) {
            EXPECT_TRUE(ScratchDir::Read(dir.File("sys.dsk")) == full);
        }
        EXPECT_EQ(FileOnDisk("README.TXT"), readme);
        ExpectEveryFileAndNoTemporary();
    }
}

// A file with CP/M's read-only attribute is refused before anything is written: the BDOS
// would refuse only the deletion of the old file, after the copy. DROP goes on with the
// files after it.
TEST_F(TransferProgramsTest, AReadOnlyFileIsRefusedBeforeTheCopy) {
    dir.Write("one.txt", Bytes(5));
    dir.Write("readme.txt", Bytes(1000));
    dir.Write("three.txt", Bytes(300));
    const RunResult r = CpmRun(
        dir, Words("--drive A=sys.dsk --download readme.txt --drop one.txt --drop readme.txt --drop three.txt --boot"),
        "STAT README.TXT $R/O\rDLOAD README.TXT\rDROP\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("DLOAD README.TXT\r\r\nFile is read-only: README.TXT left as it was\r\n"), std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("DROP\r\r\n00:ONE.TXT: 1 record\r\nFile is read-only: 00:README.TXT left as it was\r\n"
                         "00:THREE.TXT: 3 records\r\n"),
              std::string::npos)
        << r.Out;
    EXPECT_EQ(FileOnDisk("README.TXT"), readme);
    EXPECT_EQ(FileOnDisk("ONE.TXT"), Padded(Bytes(5)));
    EXPECT_EQ(FileOnDisk("THREE.TXT"), Padded(Bytes(300)));
    ExpectEveryFileAndNoTemporary();
}

// A dropped host file gone by the time DROP copies it: the copy would be shorter than the
// size measured at the drop, so the old file stays, DROP says so and goes on; the run ends
// as for an input that cannot be read, naming the file.
TEST_F(TransferProgramsTest, AHostFileNotReadWholeLeavesTheOldFileAsItWas) {
    const std::vector<uint8_t> old = Bytes(5000);
    PutOnDisk("DATA.BIN", old);
    std::filesystem::create_directories(dir.File("h"));
    const std::string data = dir.Write("h/DATA.BIN", Bytes(9000));
    dir.Write("h/NEXT.TXT", Bytes(10));
    const RunResult r = CpmRunAfterPrompt(Words("--drive A=sys.dsk --drop h/DATA.BIN --drop h/NEXT.TXT --boot"),
                                          "DROP\r", [&] { std::filesystem::remove(data); });
    EXPECT_EQ(r.Code, 66) << r.Err;
    EXPECT_NE(r.Out.find("DROP\r\r\nCannot read the host file: 00:DATA.BIN left as it was\r\n00:NEXT.TXT: 1 record\r\n"),
              std::string::npos)
        << r.Out;
    EXPECT_NE(r.Err.find("navo-cpmrun: --drop h/DATA.BIN: the guest could not read it\n"), std::string::npos) << r.Err;
    EXPECT_EQ(FileOnDisk("DATA.BIN"), old);
    EXPECT_EQ(FileOnDisk("NEXT.TXT"), Padded(Bytes(10)));
    ExpectEveryFileAndNoTemporary();
}

}  // namespace
}  // namespace navo

// The system disk's DLOAD and DROP never lose a file: a wildcard name is refused before
// anything changes, a copy replaces a file of its name only once it is whole, its temporary
// file is never a file of the user's, and a full disk or directory, a read-only file or a
// host file not read whole leaves that file as it was with no temporary file behind; DROP
// goes on after a refused file and names the files a full disk leaves out. A copy cut off
// at any step is mended by the next run of either program: a whole copy takes its file's
// name, a partial one goes. Run with navo-cpmrun on a copy of the shipped disk; cpmtools
// and the image's directory read back what is on it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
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
        return RunTool({"cpmls", "-f", kCpmFormat, "sys.dsk"}, RunOptions().In(dir.File(""))).Out;
    }
    // Every shipped file is still on the disk and no temporary file is left: no name with
    // "=" or ">" (the temporary types), and none with "$$" but the user's own `dollarFiles`.
    void ExpectEveryFileAndNoTemporary(const std::vector<std::string>& dollarFiles = {}) {
        const std::string listed = Listing();
        for (const char* name : kShippedNames) EXPECT_NE(listed.find(name), std::string::npos) << name << "\n" << listed;
        std::vector<std::string> dollars;
        std::istringstream lines(listed);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_EQ(line.find_first_of("=>"), std::string::npos) << listed;
            if (line.find("$$") != std::string::npos) dollars.push_back(line);
        }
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
            // The test's patience ends the waits of a run that never starts or never prompts.
            int fd = -1;  // opens once the run has opened its end
            testing::WaitUntil([&] { return (fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; });
            testing::WaitUntil([&] { return testing::FileText(out).ends_with("A>"); });
            meanwhile();
            if (fd >= 0) {
                EXPECT_EQ(::write(fd, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
                ::close(fd);
            }
        });
        RunResult r = testing::RunCpmRun(args, RunOptions().StdinFrom(pipe).StdoutTo(out).In(dir.File("")));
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

    // The directory of the image: 128 entries of 32 bytes on the track after the system's.
    static constexpr std::size_t kDirectory = 72 * 128, kEntries = 128;
    // The name of user 0's directory entry at `at` as NAME.EXT (CP/M's high bits left
    // out), or "" for an entry of another user or a free one.
    static std::string EntryName(const std::vector<uint8_t>& image, std::size_t at) {
        if (image[at] != 0) return "";
        std::string name;
        for (std::size_t i = 1; i <= 11; ++i) {
            if (i == 9) name += '.';
            const char c = static_cast<char>(image[at + i] & 0x7F);
            if (c != ' ') name += c;
        }
        return name;
    }
    // How many directory entries (extents) of user 0 each name has.
    static std::map<std::string, int> Entries(const std::vector<uint8_t>& image) {
        std::map<std::string, int> entries;
        for (std::size_t e = 0; e < kEntries; ++e)
            if (const std::string name = EntryName(image, kDirectory + e * 32); !name.empty()) ++entries[name];
        return entries;
    }
    // Where the first directory entry of that name lies (the first extent of a file
    // written at once); -1 when none has it.
    static std::ptrdiff_t FirstEntry(const std::vector<uint8_t>& image, const std::string& name) {
        for (std::size_t e = 0; e < kEntries; ++e)
            if (EntryName(image, kDirectory + e * 32) == name) return static_cast<std::ptrdiff_t>(kDirectory + e * 32);
        return -1;
    }
    // The address of a label of DROP.COM or DLOAD.COM, in hex, from the build's label file.
    static std::string Address(const std::string& program, const std::string& label) {
        std::ifstream in(std::string(NAVO_SYSTEM_DISK_LABELS) + "/" + program + ".lbl");
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(label + ":\tequ $")) return line.substr(label.size() + 7);
        ADD_FAILURE() << program << " has no label " << label;
        return "0";
    }
    // The instructions a run took, from its speed summary ("instructions=N ...").
    static uint64_t Instructions(const RunResult& r) {
        const std::size_t at = r.Err.rfind("instructions=");
        EXPECT_NE(at, std::string::npos) << r.Err;
        return at == std::string::npos ? 0 : std::stoull(r.Err.substr(at + 13));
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

// A copy cut off at each of its steps (the machine stopped there: a breakpoint before the
// step, or the instruction limit while it writes), and while a step's rename or deletion
// walked the file's directory entries (the first one done, as the image's directory is
// edited here): the next DROP or DLOAD, of no file at all, puts a whole copy in place of
// the old file and deletes a partial one, leaving the old file as it was, and leaves
// nothing else behind. The copy is made by one program and mended by the other.
TEST_F(TransferProgramsTest, ACopyCutOffIsMendedByTheNextRun) {
    std::vector<uint8_t> fresh = Bytes(100000);
    for (uint8_t& b : fresh) b ^= 0x5A;
    const std::vector<uint8_t> old = Bytes(60000);
    constexpr int kFresh = 7, kOld = 4;  // their directory entries: one for each 16 KB
    PutOnDisk("BIG.BIN", old);
    const std::vector<uint8_t> oldOnDisk = FileOnDisk("BIG.BIN");
    const std::vector<uint8_t> before = ScratchDir::Read(dir.File("sys.dsk"));
    std::map<std::string, int> others = Entries(before);
    others.erase("BIG.BIN");
    std::filesystem::create_directories(dir.File("h"));
    dir.Write("h/BIG.BIN", fresh);
    const std::string partial = "BIG.$$=", whole = "BIG.BI>";

    const struct Program {
        const char* Name;
        const char* Copies;  // the options and the command that copy h/BIG.BIN
        const char* Typed;
        const char* Mends;   // the command that copies nothing
        const char* Prefix;  // before a name in its messages
    } programs[] = {
        {"DROP", "--drive A=sys.dsk --drop h/BIG.BIN --boot", "DROP\r", "DROP\r", "00:"},
        {"DLOAD", "--drive A=sys.dsk --download h/BIG.BIN --boot", "DLOAD BIG.BIN\r", "DLOAD OTHER.TXT\r", ""},
    };
    enum class Left { Old, Fresh, None };  // what BIG.BIN holds once mended
    for (std::size_t p = 0; p < 2; ++p) {
        const Program& cutter = programs[p];
        const Program& mender = programs[1 - p];
        SCOPED_TRACE(std::string(cutter.Name) + " cut off, " + mender.Name + " mends");
        // The disk as the copy left it, stopped by these extra options.
        const auto cut = [&](const std::string& stop, uint64_t* instructions = nullptr) {
            dir.Write("sys.dsk", before);
            const RunResult r = CpmRun(dir, Words(std::string(cutter.Copies) + " " + stop), cutter.Typed);
            EXPECT_EQ(r.Code, stop.starts_with("--break") ? 1 : 3) << r.Err;
            if (instructions != nullptr) *instructions = Instructions(r);
            return ScratchDir::Read(dir.File("sys.dsk"));
        };
        const auto stopAt = [&](const char* label) { return "--break " + Address(cutter.Name, label); };
        uint64_t writing = 0, closed = 0;
        cut(stopAt("writerec"), &writing);
        const std::vector<uint8_t> atMarking = cut(stopAt("marking"), &closed);
        const std::vector<uint8_t> atReplace = cut(stopAt("replace"));
        const std::vector<uint8_t> atTakeName = cut(stopAt("takename"));
        const std::vector<uint8_t> midWrite = cut("--max-instructions " + std::to_string((writing + closed) / 2));
        ASSERT_GE(FirstEntry(atReplace, whole), 0) << "the copy is never marked whole";

        // Edits of a cut disk's directory: the first entry of a name gets the name of an
        // entry on another disk (the whole copy's, the old file's), is freed, or every entry
        // of a name gets CP/M's read-only and system attributes.
        const auto renameFirst = [](std::vector<uint8_t> image, const std::string& from,
                                    const std::vector<uint8_t>& named, const std::string& to) {
            const std::ptrdiff_t at = FirstEntry(image, from), source = FirstEntry(named, to);
            EXPECT_GE(at, 0);
            EXPECT_GE(source, 0);
            if (at >= 0 && source >= 0) std::copy_n(named.begin() + source + 1, 11, image.begin() + at + 1);
            return image;
        };
        const auto freeFirst = [](std::vector<uint8_t> image, const std::string& name) {
            const std::ptrdiff_t at = FirstEntry(image, name);
            EXPECT_GE(at, 0);
            if (at >= 0) image[static_cast<std::size_t>(at)] = 0xE5;
            return image;
        };
        const auto protect = [](std::vector<uint8_t> image, const std::string& name) {
            for (std::size_t e = 0; e < kEntries; ++e)
                if (const std::size_t at = kDirectory + e * 32; EntryName(image, at) == name) {
                    image[at + 9] |= 0x80;
                    image[at + 10] |= 0x80;
                }
            return image;
        };

        const struct Row {
            const char* Where;
            std::vector<uint8_t> Image;
            std::map<std::string, int> Cut;  // the entries of BIG.* the cut left (0: some, fewer than whole)
            Left After;
            std::string Said;  // the mending run's line, the name after the prefix
        } rows[] = {
            {"while written", midWrite, {{partial, 0}, {"BIG.BIN", kOld}}, Left::Old, "Partial copy deleted: BIG.$$="},
            {"closed, not yet marked whole", atMarking, {{partial, kFresh}, {"BIG.BIN", kOld}}, Left::Old,
             "Partial copy deleted: BIG.$$="},
            {"while marked whole", renameFirst(atMarking, partial, atReplace, whole),
             {{partial, kFresh - 1}, {whole, 1}, {"BIG.BIN", kOld}}, Left::Fresh, "Whole copy put in place: BIG.BIN"},
            {"whole, the old file not yet deleted", atReplace, {{whole, kFresh}, {"BIG.BIN", kOld}}, Left::Fresh,
             "Whole copy put in place: BIG.BIN"},
            {"while the old file was deleted", freeFirst(atReplace, "BIG.BIN"), {{whole, kFresh}, {"BIG.BIN", kOld - 1}},
             Left::Fresh, "Whole copy put in place: BIG.BIN"},
            {"the old file deleted", atTakeName, {{whole, kFresh}}, Left::Fresh, "Whole copy put in place: BIG.BIN"},
            {"while it took the name", renameFirst(atTakeName, whole, before, "BIG.BIN"),
             {{whole, kFresh - 1}, {"BIG.BIN", 1}}, Left::Fresh, "Whole copy put in place: BIG.BIN"},
            // What a user may do to a disk before the next run.
            {"whole, the copy made read-only and system since", protect(atReplace, whole),
             {{whole, kFresh}, {"BIG.BIN", kOld}}, Left::Fresh, "Whole copy put in place: BIG.BIN"},
            {"partial, made read-only and system since", protect(atMarking, partial),
             {{partial, kFresh}, {"BIG.BIN", kOld}}, Left::Old, "Partial copy deleted: BIG.$$="},
            {"whole, the old file made read-only since", protect(atReplace, "BIG.BIN"),
             {{whole, kFresh}, {"BIG.BIN", kOld}}, Left::Old, "File is read-only: BIG.BIN left as it was"},
            {"while it took the name, the part that took it deleted since",
             freeFirst(renameFirst(atTakeName, whole, before, "BIG.BIN"), "BIG.BIN"), {{whole, kFresh - 1}},
             Left::None, "Partial copy deleted: BIG.BI>"},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.Where);
            std::map<std::string, int> cutLeft = Entries(row.Image);
            for (const auto& [name, count] : others) cutLeft[name] -= count;
            std::erase_if(cutLeft, [](const auto& e) { return e.second == 0; });
            if (const auto written = row.Cut.find(partial); written != row.Cut.end() && written->second == 0) {
                EXPECT_GT(cutLeft[partial], 0);
                EXPECT_LT(cutLeft[partial], kFresh);
                cutLeft[partial] = 0;
            }
            ASSERT_EQ(cutLeft, row.Cut);

            dir.Write("sys.dsk", row.Image);
            const RunResult r = CpmRun(dir, Words("--drive A=sys.dsk --boot"), mender.Mends);
            EXPECT_EQ(r.Code, 0) << r.Err;
            const std::string said = row.Said.substr(0, row.Said.find(": ") + 2) + mender.Prefix +
                                     row.Said.substr(row.Said.find(": ") + 2);
            EXPECT_NE(r.Out.find(std::string(mender.Mends) + "\r\n" + said + "\r\n"), std::string::npos) << r.Out;

            std::map<std::string, int> expected = others;
            if (row.After != Left::None) expected["BIG.BIN"] = row.After == Left::Fresh ? kFresh : kOld;
            EXPECT_EQ(Entries(ScratchDir::Read(dir.File("sys.dsk"))), expected);
            if (row.After != Left::None) {
                EXPECT_EQ(FileOnDisk("BIG.BIN"), row.After == Left::Fresh ? Padded(fresh) : oldOnDisk);
            }
        }
    }
}

}  // namespace
}  // namespace navo

// The CP/M 2.2 system disk that ships, booted with navo-cpmrun from drive A:: the
// sign-on and prompt, DIR, TYPE, the demo, SAVE and PIP on the Z80 and on the 8080, and what
// the guest wrote read back with cpmtools; the shipped image itself booted as it is; a
// read-only image, a disk that is not bootable or whose system is cut short or damaged,
// and the settings file and single settings that give the boot values and the number of
// drives the BIOS serves.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "cpm_system_disk.h"

namespace navo {
namespace {

using testing::CopySystemDisk;
using testing::CpmRun;
using testing::CpmSystemFile;
using testing::kCpmFormat;
using testing::RunIn;
using testing::RunOptions;
using testing::RunResult;
using testing::RunTool;
using testing::ScratchDir;
using testing::Words;

class CpmBootTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string hello = "Hello from A:\r\n\x1A";
        dir.Write("HELLO.TXT", std::vector<uint8_t>(hello.begin(), hello.end()));
        std::string log;
        ASSERT_TRUE(CopySystemDisk(dir, "sys.dsk", {"HELLO.TXT"}, log)) << log;
    }
    ScratchDir dir;
};

constexpr const char* kSignOn = "\r\nNavo 64K CP/M 2.2 - native disk interface, drives A: to D:\r\n\r\nA>";
constexpr const char* kShippedFiles =
    "A: README   TXT : HELLO    COM : DROP     COM : DLOAD    COM\r\nA: PIP      COM : STAT     COM";

TEST_P(CpmBootTest, BootsToThePromptAndRunsCommands) {
    const bool z80 = std::string(GetParam()) == "z80";
    const RunResult r = CpmRun(dir, {"--cpu", GetParam(), "--drive", "A=sys.dsk", "--boot"},
                             "DIR\rTYPE HELLO.TXT\rTYPE README.TXT\rSAVE 1 S.COM\rHELLO\rPIP X.COM=STAT.COM\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    const std::string& out = r.Out;
    EXPECT_EQ(out.rfind(kSignOn, 0), 0u) << out;
    EXPECT_NE(out.find(std::string(kShippedFiles) + " : HELLO    TXT\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("TYPE HELLO.TXT\r\r\nHello from A:\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("TYPE README.TXT\r\r\nNavo's CP/M 2.2 system disk\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find(z80 ? "Hello from Navo. This CP/M runs on a Z80.\r\n"
                           : "Hello from Navo. This CP/M runs on an 8080 (or 8085).\r\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find('?'), std::string::npos) << out;  // every command understood

    // PIP's copy and SAVE's page, read back with cpmtools.
    std::string log;
    ASSERT_TRUE(RunIn(dir, {"cpmcp", "-f", kCpmFormat, "sys.dsk", "0:X.COM", "0:S.COM", "."}, &log)) << log << out;
    EXPECT_EQ(ScratchDir::Read(dir.File("x.com")), ScratchDir::Read(CpmSystemFile("stat.com")));
    // SAVE 1 wrote 0100h to 01FFh: the boot sector, then memory the boot left at 0.
    const std::vector<uint8_t> track = testing::CpmBootTrack();
    std::vector<uint8_t> page(track.begin() + 5 * 128, track.begin() + 6 * 128);
    page.resize(256, 0);
    EXPECT_EQ(ScratchDir::Read(dir.File("s.com")), page);
}

INSTANTIATE_TEST_SUITE_P(BothProcessors, CpmBootTest, ::testing::Values("z80", "8080"));

// A job that looks for a break key through BDOS 11 between its silent steps runs to its end
// once its input has ended; a key typed ahead of it is offered once its work shows nothing,
// as a fast typist's key would be, and breaks it; the key stays for the job's own wait
// through BDOS 11, and the next command goes to the CCP, which ends the run at A>.
TEST(CpmBreakCheck, TypedAheadKeysReachOnlyTheWaitsForThem) {
    ScratchDir dir;
    std::filesystem::copy_file(NAVO_BREAK_CHECK, dir.File("BRK.COM"));
    std::string log;
    ASSERT_TRUE(CopySystemDisk(dir, "sys.dsk", {"BRK.COM"}, log)) << log;
    const struct {
        const char* Typed;
        std::vector<std::string> Seen;  // in this order
    } cases[] = {
        {"BRK\r", {"A>BRK\r\r\ndone\r\n"}},  // its wait for a key ends with the input
        {"BRK\rxDIR\r", {"A>BRK\r\r\nstopped\r\n", "x got\r\n", "A>DIR\r\r\nA: README   TXT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        const RunResult r = CpmRun(dir, {"--drive", "A=sys.dsk", "--boot"}, c.Typed);
        EXPECT_EQ(r.Code, 0) << r.Err;
        std::size_t at = 0;
        for (const std::string& seen : c.Seen) {
            at = r.Out.find(seen, at);
            ASSERT_NE(at, std::string::npos) << seen << "\n" << r.Out;
        }
    }
}

// What a newcomer boots: the image the build wrote, mounted where it lies (read-only, so
// the test leaves it as it is), reaches the prompt and runs the disk's own programs.
TEST(SystemDisk, TheShippedImageBootsAsItIs) {
    const std::vector<uint8_t> before = ScratchDir::Read(testing::kSystemDisk);
    ASSERT_EQ(before.size(), testing::kCpmDiskSize);
    ScratchDir dir;
    const RunResult r =
        CpmRun(dir, {"--drive", std::string("A=") + testing::kSystemDisk + ",ro", "--boot"}, "DIR\rHELLO\rSTAT\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out.rfind(kSignOn, 0), 0u) << r.Out;
    EXPECT_NE(r.Out.find(std::string("A>DIR\r\r\n") + kShippedFiles + "\r\nA>"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("This CP/M runs on a Z80."), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("A: R/W, Space: 1404k"), std::string::npos) << r.Out;  // CP/M's own view
    EXPECT_EQ(ScratchDir::Read(testing::kSystemDisk), before);
}

// The disk's transfer programs copy host files in: DLOAD the "Dload to Emulator" file, DROP
// the drop zone's files under their CP/M names; each file ends padded with Ctrl-Z to its
// last record. Without a file to read, or under a naming style that is not CP/M's, they
// say so and write nothing.
TEST_F(CpmBootTest, DloadAndDropCopyHostFilesOntoTheDisk) {
    std::vector<uint8_t> data(300);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    dir.Write("data.bin", data);
    const std::string note = "line one\nline two\n";
    dir.Write("note.txt", std::vector<uint8_t>(note.begin(), note.end()));
    dir.Write("exact.bin", std::vector<uint8_t>(256, 0x55));
    RunResult r = CpmRun(dir, Words("--drive A=sys.dsk --download data.bin --drop note.txt --drop exact.bin --boot"),
                       "DLOAD B.DAT\rDLOAD C.DAT\rDROP\rDROP\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("DLOAD B.DAT\r\r\nB.DAT: 3 records\r\n"), std::string::npos) << r.Out;
    // The file read once, the item reads "Close Dload=...": the message names both steps.
    EXPECT_NE(r.Out.find("DLOAD C.DAT\r\r\nNo bytes to read: choose the host file with Disks > Dload to Emulator\r\n"
                         "(to read a file again: Disks > Close Dload=..., then Dload to Emulator)\r\n"),
              std::string::npos)
        << r.Out;
    EXPECT_NE(r.Out.find("DROP\r\r\n00:NOTE.TXT: 1 record\r\n00:EXACT.BIN: 2 records\r\n"), std::string::npos) << r.Out;
    // The zone is free again once DROP has copied it.
    EXPECT_NE(r.Out.find("DROP\r\r\nThe drop zone is empty"), std::string::npos) << r.Out;

    std::string log;
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("out")));
    ASSERT_TRUE(RunIn(dir, {"cpmcp", "-f", kCpmFormat, "sys.dsk", "0:B.DAT", "0:NOTE.TXT", "0:EXACT.BIN", "out"}, &log))
        << log;
    auto padded = [](std::vector<uint8_t> bytes) {
        bytes.resize((bytes.size() + 127) / 128 * 128, 0x1A);
        return bytes;
    };
    EXPECT_EQ(ScratchDir::Read(dir.File("out/b.dat")), padded(data));
    EXPECT_EQ(ScratchDir::Read(dir.File("out/note.txt")), padded(std::vector<uint8_t>(note.begin(), note.end())));
    EXPECT_EQ(ScratchDir::Read(dir.File("out/exact.bin")), std::vector<uint8_t>(256, 0x55));
    std::string listed = RunTool({"cpmls", "-f", kCpmFormat, "sys.dsk", "0:C.DAT"}, RunOptions().In(dir.File(""))).Out;
    for (char& c : listed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(listed.find("c.dat"), std::string::npos) << listed;

    // The host's own names (DropFor 0) are no CP/M names: skipped, the zone freed.
    r = CpmRun(dir, Words("--setting DropZone/DropFor=0 --drive A=sys.dsk --drop data.bin --boot"), "DROP\rDROP\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("data.bin: not a CP/M name, skipped"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("DROP\r\r\nThe drop zone is empty"), std::string::npos) << r.Out;
}

// A blank disk made from the shell: mkfs.cpm writes the system track and the directory
// alone, and the guest's raw writes take the image only as far as they reach, so the image
// is grown to its whole size first. PIP then copies every file onto it, and cpmtools reads
// each of them back whole, the last block of the last file too.
TEST_F(CpmBootTest, ABlankDiskMadeWithCpmtoolsTakesEveryFileWhole) {
    std::string log;
    ASSERT_TRUE(RunIn(dir, {"mkfs.cpm", "-f", kCpmFormat, "blank.dsk"}, &log)) << log;
    ASSERT_TRUE(RunIn(dir, {"truncate", "-s", "1440K", "blank.dsk"}, &log)) << log;
    const RunResult r = CpmRun(dir, Words("--drive A=sys.dsk --drive B=blank.dsk --boot"), "PIP B:=*.*\r");
    EXPECT_EQ(r.Code, 0) << r.Err;

    for (const char* image : {"sys", "blank"}) {
        ASSERT_TRUE(std::filesystem::create_directory(dir.File(image)));
        ASSERT_TRUE(RunIn(dir, {"cpmcp", "-f", kCpmFormat, std::string(image) + ".dsk", "0:*.*", image}, &log))
            << image << ": " << log << r.Out;
    }
    // The shipped disk keeps each file's byte count; PIP copies whole records.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("sys"))) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::vector<uint8_t> shipped = ScratchDir::Read(entry.path().string());
        std::vector<uint8_t> copied = ScratchDir::Read(dir.File("blank/" + name));
        EXPECT_EQ(copied.size(), (shipped.size() + 127) / 128 * 128);
        copied.resize(std::min(copied.size(), shipped.size()));
        EXPECT_EQ(copied, shipped);
        ++files;
    }
    EXPECT_EQ(files, 7u);  // the shipped six and HELLO.TXT
}

// An image nobody may write mounts read-only on its own: the guest's write is refused and
// the image stays as it was. The user did not ask for a read-only drive, so the refused
// write is a lost output (74); mounted with ",ro" the refusal is the user's choice (0).
TEST_F(CpmBootTest, AnImageNobodyMayWriteMountsReadOnlyAndStaysUnchanged) {
    ASSERT_EQ(::chmod(dir.File("sys.dsk").c_str(), 0444), 0);
    const auto before = ScratchDir::Read(dir.File("sys.dsk"));
    const RunResult r = CpmRun(dir, {"--drive", "A=sys.dsk", "--boot"}, "SAVE 1 S.COM\r");
    EXPECT_EQ(r.Code, 74) << r.Err;
    EXPECT_NE(r.Err.find("[File has no write access] Opened file as R/O - sys.dsk"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("Write Error\nnavo-cpmrun: R/O"), std::string::npos) << r.Err;
    EXPECT_EQ(ScratchDir::Read(dir.File("sys.dsk")), before);

    const RunResult asked = CpmRun(dir, {"--drive", "A=sys.dsk,ro", "--boot"}, "SAVE 1 S.COM\r");
    EXPECT_EQ(asked.Code, 0) << asked.Err;
    EXPECT_NE(asked.Err.find("Write Error\nnavo-cpmrun: R/O"), std::string::npos) << asked.Err;
    EXPECT_EQ(ScratchDir::Read(dir.File("sys.dsk")), before);
}

TEST_F(CpmBootTest, ADiskThatIsNotBootableEndsTheRun) {
    dir.Write("blank.dsk", std::vector<uint8_t>(testing::kCpmDiskSize, 0xE5));
    const RunResult r = CpmRun(dir, {"--drive", "A=blank.dsk", "--boot"}, "");
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("[Boot Error] Sector 6 of Disk in Drive A: is not bootable\nnavo-cpmrun: blank.dsk"),
              std::string::npos)
        << r.Err;
    EXPECT_EQ(CpmRun(dir, {"--boot"}, "").Code, 1);  // no disk at all
    EXPECT_EQ(CpmRun(dir, {"--drive", "A=missing.dsk", "--boot"}, "").Code, 66);
    // The system disk cut short before its boot sector (empty), or inside it (bytes 640 to
    // 767): the loader is not there whole.
    const std::vector<uint8_t> image = ScratchDir::Read(dir.File("sys.dsk"));
    for (const std::size_t size : {0, 641, 700, 719}) {
        SCOPED_TRACE(size);
        dir.Write("short.dsk", std::vector<uint8_t>(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size)));
        const RunResult cut = CpmRun(dir, {"--drive", "A=short.dsk", "--boot"}, "DIR\r");
        EXPECT_EQ(cut.Code, 1) << cut.Err;
        EXPECT_NE(cut.Err.find("[Boot Error] Sector 6 of Disk in Drive A: is not bootable\nnavo-cpmrun: short.dsk"),
                  std::string::npos)
            << cut.Err;
    }
}

// The system disk cut short holds the loader but not the whole system; a damaged system
// track may keep its last sector (the signature) and lose what lies before it, or have a
// byte changed. The loader adds up what it loaded and says so and halts for good instead of
// entering it. Cut short or damaged while mounted, the warm start stops the same way
// instead of running what it reloaded.
TEST_F(CpmBootTest, ASystemTrackCutShortOrDamagedStopsWithAMessage) {
    // A system that runs what it should not may print its sign-on for ever: such a run is
    // ended sooner than CpmRun's, and only the start of its output goes into a failure.
    auto boot = [this](const std::string& image, const std::string& typed) {
        RunResult r = testing::RunCpmRun({"--drive", "A=" + image, "--boot"},
                                         RunOptions().Stdin(typed).In(dir.File("")));
        if (r.Out.size() > 300) r.Out.resize(300);
        return r;
    };
    const std::vector<uint8_t> image = ScratchDir::Read(dir.File("sys.dsk"));
    constexpr std::size_t kCcp = 6 * 128;    // sector 7: the CCP and BDOS at E400h
    constexpr std::size_t kBios = 50 * 128;  // sector 51: the BIOS at FA00h
    constexpr std::size_t kEnd = 62 * 128;   // the end of the system, after its signature
    struct Case {
        const char* Name;
        std::size_t From, To;  // bytes zeroed, or cut off from From on when To is 0
        uint8_t Flip;          // or the bits of byte From flipped
    };
    const Case cases[] = {
        {"cut short before the BIOS", kBios, 0, 0},
        {"the CCP and BDOS zeroed", kCcp, kBios, 0},
        {"the BIOS zeroed but its signature", kBios, kEnd - 2, 0},
        {"a byte of the BDOS changed", kCcp + 4000, 0, 0x10},
        {"a byte of the BIOS's code changed", kBios + 200, 0, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> damaged = image;
        if (c.Flip != 0) {
            damaged[c.From] ^= c.Flip;
        } else if (c.To == 0) {
            damaged.resize(c.From);
        } else {
            std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(c.From),
                      damaged.begin() + static_cast<std::ptrdiff_t>(c.To), 0);
        }
        dir.Write("damaged.dsk", damaged);
        const RunResult r = boot("damaged.dsk", "DIR\r");
        EXPECT_EQ(r.Code, 4) << r.Err;
        EXPECT_EQ(r.Out, "\r\nCannot boot: no system on the disk in A:\r\n");
        EXPECT_NE(r.Err.find("halted at 0/"), std::string::npos) << r.Err;
    }

    // WIPESYS zeroes the CCP, BDOS and BIOS on the disk (as an image cut short reads);
    // WIPESYS CCP the CCP and BDOS only, so that the system track keeps its last word.
    dir.Write("WIPESYS.COM", ScratchDir::Read(NAVO_WIPE_SYSTEM));
    std::string log;
    ASSERT_TRUE(RunIn(dir, {"cpmcp", "-f", kCpmFormat, "sys.dsk", "WIPESYS.COM", "0:"}, &log)) << log;
    for (const std::string command : {"WIPESYS", "WIPESYS CCP"}) {
        SCOPED_TRACE(command);
        dir.Write("wiped.dsk", ScratchDir::Read(dir.File("sys.dsk")));
        const RunResult r = boot("wiped.dsk", command + "\rDIR\r");
        EXPECT_EQ(r.Code, 4) << r.Err;
        EXPECT_EQ(r.Out, std::string(kSignOn) + command + "\r\r\n\r\nCannot reload CP/M: no system on the disk in A:\r\n");
    }
}

TEST_F(CpmBootTest, TheSettingsGiveTheBootValuesAndTheDrives) {
    // Sectors 1 to 5 of the system track are empty.
    RunResult r = CpmRun(dir, Words("--setting Main/BootSector=3 --drive A=sys.dsk --boot"), "");
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Err.find("[Boot Error] Sector 3 of Disk in Drive A: is not bootable"), std::string::npos) << r.Err;

    const std::string ini = "[Drives]\nMaxDrives=1\n";
    dir.Write("profile.ini", std::vector<uint8_t>(ini.begin(), ini.end()));
    r = CpmRun(dir, Words("--settings profile.ini --drive B=sys.dsk --boot"), "");
    EXPECT_EQ(r.Code, 64);
    EXPECT_NE(r.Err.find("drive B: is beyond MaxDrives (1)"), std::string::npos) << r.Err;
    // A setting after the file wins.
    r = CpmRun(dir, Words("--settings profile.ini --setting Drives/MaxDrives=2 --drive B=sys.dsk,ro --drive A=sys.dsk,ro --boot"),
               "DIR B:\rDIR C:\r\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("B: README   TXT : HELLO    COM : DROP     COM : DLOAD    COM\r\n"
                         "B: PIP      COM : STAT     COM : HELLO    TXT\r\n"),
              std::string::npos)
        << r.Out;
    // The BIOS serves the drives the interface accepts: C: is missing for CP/M itself, and
    // the interface is never asked for it.
    EXPECT_NE(r.Out.find("Bdos Err On C: Select"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Err.find("Invalid Drive"), std::string::npos) << r.Err;

    // A fresh profile's four drives: E: is beyond the BIOS's tables. (One image on two drives
    // is mounted read-only on both: it has one writer at most.)
    r = CpmRun(dir, Words("--drive A=sys.dsk,ro --drive D=sys.dsk,ro --boot"), "DIR D:\rDIR E:\r\r");
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Out.find("A>DIR D:\r\r\nD: README   TXT"), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("Bdos Err On E: Select"), std::string::npos) << r.Out;
}

}  // namespace
}  // namespace navo

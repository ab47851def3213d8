// navo-diskfmt from a shell, and the images it makes as other tools see them: cpmtools
// on raw images, libdsk's dskid and dsktrans on IMD images (with a ~/.libdskrc of the
// test's own, in a HOME of its own).

#include <sys/stat.h>

#include "format_fixture.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct Result {
    int Code = -1;
    std::string Output;  // standard output and standard error
};

class ImageToolsTest : public ::testing::Test {
protected:
    // Runs a program in the scratch folder, with HOME there too.
    Result Run(const std::vector<std::string>& argv) {
        const std::string folder = dir.Path().string();
        const RunResult run =
            RunTool(argv, RunOptions().StderrToStdout().In(folder).Env({"HOME=" + folder}));
        return {run.Code, run.Out + (run.Code < 0 ? run.Err : "")};
    }
    // navo-diskfmt with the arguments (words separated by spaces).
    static std::vector<std::string> Diskfmt(const std::string& arguments) {
        std::vector<std::string> argv = Words(arguments);
        argv.insert(argv.begin(), NAVO_DISKFMT);
        return argv;
    }
    Result Tool(const std::string& arguments) { return Run(Diskfmt(arguments)); }
    // Runs a program that must succeed; gives its output.
    std::string Ok(const std::vector<std::string>& argv) {
        const Result r = Run(argv);
        EXPECT_EQ(r.Code, 0) << CommandLine(argv) << "\n" << r.Output;
        return r.Output;
    }

    ScratchFolder dir;
};

TEST_F(ImageToolsTest, PrintsFieldsAndRefusesWithTheDialogsMessage) {
    EXPECT_EQ(Tool("size --preset 6").Output, "NewDiskSize=259072\nDataTracks=75\n");
    const Result refused = Tool("size --preset 2 --set Heads=0");
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(refused.Output,
              "navo-diskfmt: Error in Input: 1 <= Heads <= 256\nnavo-diskfmt: 1 <= Cylinders <= 256\n"
              "navo-diskfmt: 0 <= Number of Track 0 <= (Cylinders * Heads)-SystemTracks\n"
              "navo-diskfmt: 0 <= Number of System Track <= (Cylinders * Heads)-Track0\n");
    EXPECT_EQ(Tool("raw 200 0xE5 x.img").Output, "navo-diskfmt: Error in Input: Bad Disk Size Value\n");
    EXPECT_FALSE(dir.Exists("x.img"));

    const std::string saved = Ok(Diskfmt("fmt-save --preset 9 --set Cylinders=70 j.fmt"));
    EXPECT_EQ(saved.substr(0, 9), "Layout=D\n");
    EXPECT_NE(saved.find("\nCylinders=70\n"), std::string::npos);
    EXPECT_EQ(Ok(Diskfmt("fmt-show j.fmt")), saved);
    EXPECT_EQ(Ok(Diskfmt("size --fmt j.fmt")), "NewDiskSize=444928\nDataTracks=68\n");
}

// A wrong command line is one named line that says what is wrong and points to the help
// (exit 64), with nothing on standard output; --help alone prints the help.
TEST_F(ImageToolsTest, AWrongCommandLineIsOneLinePointingToTheHelp) {
    const struct {
        const char* Arguments;
        const char* Says;
    } cases[] = {
        {"size --bogus", "unknown option --bogus"},
        {"size --preset", "--preset needs a number"},
        {"--preset 2", "no command"},
        {"frobnicate", "unknown command frobnicate"},
        {"raw 1440k x.img", "wrong arguments for raw: it takes SIZE FILL OUT"},
        {"size --set Nothing=1", "--set Nothing=1: no field Nothing or a wrong value"},
        {"imd --drive 2 x.imd", "--drive 2: IMD images are made from the template (drive 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const RunResult r = RunTool(Diskfmt(c.Arguments), RunOptions().In(dir.Path().string()));
        EXPECT_EQ(r.Code, 64);
        EXPECT_EQ(r.Err, std::string("navo-diskfmt: ") + c.Says + " (see --help)\n");
        EXPECT_EQ(r.Out, "");
    }
    EXPECT_FALSE(dir.Exists("x.imd"));
    const Result help = Tool("--help");
    EXPECT_EQ(help.Code, 0);
    EXPECT_EQ(help.Output.rfind("usage: navo-diskfmt COMMAND", 0), 0u) << help.Output;
}

// What navo-diskfmt prints is its result: into a standard output that takes nothing (a
// full disk) it ends 74 with the cause, never 0.
TEST_F(ImageToolsTest, AResultThatCouldNotBeWrittenEnds74) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const std::string arguments : {"--help", "size --preset 6", "fmt-show j.fmt"}) {
        ASSERT_EQ(Tool("fmt-save --preset 9 j.fmt").Code, 0);
        const RunResult r = RunTool({"bash", "-c", "\"$0\" " + arguments + " >/dev/full", NAVO_DISKFMT},
                                    RunOptions().In(dir.Path().string()));
        EXPECT_EQ(r.Code, 74) << arguments << "\n" << r.Err;
        EXPECT_EQ(r.Err, "navo-diskfmt: standard output: No space left on device\n") << arguments;
    }
}

// The format files and IMD images navo-diskfmt reads whole: what is no regular file is
// refused at once with its reason, where a named pipe nobody writes to held the opening for
// ever; the same file as a regular one is read.
TEST_F(ImageToolsTest, InputsThatAreNoRegularFilesAreRefusedAtOnce) {
    Ok(Diskfmt("fmt-save --preset 9 r.fmt"));
    Ok(Diskfmt("imd --preset 2 --set Kind=8 --set Density=1 --set KindT0=8 --set DensityT0=1 r.imd"));
    ASSERT_EQ(::mkfifo(dir.File("p.fmt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.File("p.imd").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("d.fmt"));
    std::filesystem::create_directory(dir.File("d.imd"));
    const struct {
        const char* Command;  // {k}: the kind's letter
        const char* Name;
    } readers[] = {{"size --fmt {k}.fmt", "{k}.fmt"}, {"fmt-show {k}.fmt", "{k}.fmt"}, {"imd-import {k}.imd", "{k}.imd"}};
    const struct {
        const char* Letter;
        const char* Cause;  // empty: read
    } kinds[] = {{"r", ""}, {"p", "a named pipe, not a regular file"}, {"d", "Is a directory"}};
    for (const auto& reader : readers) {
        for (const auto& kind : kinds) {
            const std::string command = Replace(reader.Command, "{k}", kind.Letter);
            SCOPED_TRACE(command);
            // A run that waits is ended by the runner's time limit and fails here.
            const Result r = Run(Diskfmt(command));
            if (*kind.Cause == '\0') {
                EXPECT_EQ(r.Code, 0) << r.Output;
            } else {
                EXPECT_EQ(r.Code, 1);
                const std::string says = "Cannot read the file \"" + Replace(reader.Name, "{k}", kind.Letter) +
                                         "\": " + kind.Cause + ".\n";
                EXPECT_NE(r.Output.find(says), std::string::npos) << r.Output;
            }
        }
    }
    for (const char* device : {"/dev/null", "/dev/zero"}) {
        EXPECT_EQ(Tool(std::string("fmt-show ") + device).Output,
                  std::string("navo-diskfmt: Cannot read the file \"") + device +
                      "\": a character device, not a regular file.\n");
    }
}

TEST_F(ImageToolsTest, RawImagesPassCpmtools) {
    dir.Write("HELLO.TXT", {'h', 'i', '\n'});
    // IBM3740 is cpmtools' ibm-3740: empty, then holding the file copied in.
    EXPECT_EQ(Tool("raw " + std::to_string(256256) + " 0xE5 ibm.img").Code, 0);
    EXPECT_EQ(Ok(Words("cpmls -f ibm-3740 ibm.img")), "");
    Ok(Words("cpmcp -f ibm-3740 ibm.img HELLO.TXT 0:"));
    EXPECT_EQ(Ok(Words("cpmls -f ibm-3740 ibm.img")), "0:\nhello.txt\n");

    // The hard disks, blank (cpmtools 2.23 fails on these after a write).
    EXPECT_EQ(Tool("raw 4177920 0xE5 hd4.img").Code, 0);
    EXPECT_EQ(Ok(Words("cpmls -f z80pack-hd hd4.img")), "");
    EXPECT_EQ(Tool("raw 512M 0xE5 hd512.img").Output, "ImageSize=536870912\nFillValue=229\nRecords=4194304\n");
    EXPECT_EQ(std::filesystem::file_size(dir.Path() / "hd512.img"), 536870912u);
    EXPECT_EQ(Ok(Words("cpmls -f z80pack-hdb hd512.img")), "");
    std::filesystem::remove(dir.Path() / "hd512.img");

    // PC1440: the size of p112, and its tracks in order (the directory starts on track 2,
    // 2 x 72 x 128 bytes in).
    EXPECT_EQ(Tool("raw 1440k 0xE5 pc.img").Code, 0);
    dir.Write("e5.img", std::vector<uint8_t>(1474560, 0xE5));
    Ok({"cmp", "pc.img", "e5.img"});
    Ok(Words("cpmcp -f p112 pc.img HELLO.TXT 0:"));
    EXPECT_EQ(Ok(Words("cpmls -f p112 pc.img")), "0:\nhello.txt\n");
    const auto pc = dir.Read("pc.img");
    ASSERT_EQ(pc.size(), 1474560u);
    EXPECT_EQ(std::string(pc.begin() + 2 * 72 * 128, pc.begin() + 2 * 72 * 128 + 9), std::string("\0HELLO   ", 9));
}

constexpr const char* kLibdskrc =
    "[ibm3740]\n"
    "description = 77 x 26 x 128, 500 kbit/s FM\n"
    "sides = alt\ncylinders = 77\nheads = 1\nsecsize = 128\nsectors = 26\nsecbase = 1\n"
    "datarate = HD\nfm = Y\nfiller = 0xe5\n"
    "[navo-data]\n"
    "description = 18 x 512, 250 kbit/s MFM\n"
    "sides = alt\ncylinders = 77\nheads = 1\nsecsize = 512\nsectors = 18\nsecbase = 1\n"
    "datarate = SD\nfm = N\nfiller = 0xe5\n";

TEST_F(ImageToolsTest, ImdImagesReadByLibdsk) {
    const std::string rc(kLibdskrc);
    dir.Write(".libdskrc", std::vector<uint8_t>(rc.begin(), rc.end()));
    // 77 x 1 x 26 x 128 in mode 0.
    const Result made = Tool("imd --preset 2 --set Kind=8 --set Density=1 --set KindT0=8 --set DensityT0=1 "
                             "--set KindSYS=8 --set DensitySys=1 ibm.imd");
    ASSERT_EQ(made.Code, 0) << made.Output;
    const auto imd = dir.Read("ibm.imd");
    const std::string text(imd.begin(), imd.end());
    EXPECT_EQ(text.rfind("IMD Created by Navo Version ", 0), 0u);
    EXPECT_EQ(imd.size(), text.find('\x1A') + 1 + 77u * 3385u);
    const std::string id = Ok(Words("dskid -type imd ibm.imd"));
    EXPECT_NE(id.find("Cylinders:     77"), std::string::npos) << id;
    EXPECT_NE(id.find("Sectors:       26"), std::string::npos) << id;
    EXPECT_NE(id.find("Record mode:  FM"), std::string::npos) << id;
    Ok(Words("dsktrans -itype imd -otype raw -format ibm3740 ibm.imd ibm.raw"));
    EXPECT_EQ(dir.Read("ibm.raw"), std::vector<uint8_t>(256256, 0xE5));

    // Three zones: one FM track 0, then data tracks of 18 x 512 in mode 5.
    ASSERT_EQ(Tool("imd --fill 0 --set FormatType=1 --set NumberOfTrack0=1 --set NumberOfSystemTrack=0 "
                   "--set Cylinders=77 --set Heads=1 --set SectorsPerTrack0=26 --set KindT0=8 --set DensityT0=1 "
                   "--set SectorsPerTrack=72 --set PhySecSize=512 --set Kind=6 --set Density=2 "
                   "--set KindSYS=6 --set DensitySys=2 zones.imd")
                  .Code,
              0);
    Ok(Words("dskid -type imd zones.imd"));
    Ok(Words("dsktrans -itype imd -otype raw -first 1 -format navo-data zones.imd zones.raw"));
    const auto raw = dir.Read("zones.raw");
    ASSERT_EQ(raw.size(), 77u * 18 * 512);
    EXPECT_EQ(std::vector<uint8_t>(raw.begin() + 18 * 512, raw.end()), std::vector<uint8_t>(76u * 18 * 512, 0));

    // The format taken back from the image.
    const std::string fields = "\n" + Ok(Diskfmt("imd-import zones.imd"));
    for (const char* line : {"FormatType=1", "NumberOfTrack0=1", "NumberOfSystemTrack=0", "SectorsPerTrack0=26",
                             "SectorsPerTrack=18", "PhySecSize=512", "Kind=6", "Density=2", "KindT0=8",
                             "DiskSectorPreamble=1", "DiskFormatName=Set by IMD file", "DataTracks=76"})
        EXPECT_NE(fields.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << fields;
}

}  // namespace
}  // namespace navo::testing

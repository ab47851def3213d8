// navo-cpmrun started with standard input, output or error closed (`<&-`, `>&-`, as a parent
// or a service manager may leave them): it opens /dev/null in their place before anything
// else, so the disk image it mounts gets a descriptor of its own. The console output is not
// written over the image and its bytes are not typed at A>: the image stays as it was, and
// the run ends as the same run with /dev/null in that place.
//
// The program's first descriptors (its end-signal socket pair) would take a closed number
// before the image opens, but for all three closed, so the run also names the closed
// output as a file (its upload file, `/dev/stdout` or `/dev/stderr`): a descriptor that was
// not open when the program started names no file, and the run is refused at once; only a
// program that noted what it was given, before anything took the number, can tell. While a
// run with the image mounted goes on, each closed descriptor leads to /dev/null.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>

#include "cpm_system_disk.h"

namespace navo {
namespace {

using testing::CopySystemDisk;
using testing::RunCpmRun;
using testing::RunOptions;
using testing::RunResult;
using testing::ScratchDir;

TEST(ClosedStandardStreams, TheMountedImageStaysAsItIsAndTheRunEndsAsWithDevNull) {
    const std::vector<std::vector<int>> closedSets = {{0}, {1}, {2}, {0, 1}, {1, 2}, {0, 1, 2}};
    const std::vector<uint8_t> original = ScratchDir::Read(testing::kSystemDisk);
    ASSERT_EQ(original.size(), testing::kCpmDiskSize);
    for (const std::vector<int>& closed : closedSets) {
        std::string which;
        for (int fd : closed) which += std::to_string(fd) + " ";
        SCOPED_TRACE("closed: " + which);
        const auto isClosed = [&closed](int fd) { return std::find(closed.begin(), closed.end(), fd) != closed.end(); };
        ScratchDir dir;
        std::string log;
        ASSERT_TRUE(CopySystemDisk(dir, "closed.dsk", {}, log)) << log;
        ASSERT_TRUE(CopySystemDisk(dir, "null.dsk", {}, log)) << log;

        // The same run twice: with those descriptors closed, and with /dev/null there.
        const auto options = [&](bool closing) {
            RunOptions o = RunOptions().Stdin("DIR\rTYPE README.TXT\r").In(dir.File(""));
            if (closing) return o.Closing(closed);
            if (isClosed(0)) o.StdinFrom("/dev/null");
            if (isClosed(1)) o.StdoutTo("/dev/null");
            if (isClosed(2)) o.StderrTo("/dev/null");
            return o;
        };
        std::vector<std::string> named;
        if (isClosed(2)) named = {"--upload", "/dev/stderr"};
        else if (isClosed(1)) named = {"--upload", "/dev/stdout"};
        const auto args = [&named](const char* image) {
            std::vector<std::string> a = {"--drive", std::string("A=") + image, "--boot"};
            a.insert(a.end(), named.begin(), named.end());
            return a;
        };
        const RunResult withClosed = RunCpmRun(args("closed.dsk"), options(true));
        const RunResult withNull = RunCpmRun(args("null.dsk"), options(false));

        // A run that goes on until it is told to end: once it takes signals (it has opened
        // what it opens first), where each closed descriptor leads.
        // INC HL; LD A,H; OR L; JR NZ,-5; INC DE; JR -8: counts on, so nothing takes it for a
        // loop that can never go on.
        dir.Write("spin.com", {0x23, 0x7C, 0xB5, 0x20, 0xFB, 0x13, 0x18, 0xF8});
        std::string streams, allNull;
        for (const int fd : closed) allNull += std::to_string(fd) + ":/dev/null ";
        const RunResult watched = RunCpmRun(
            {"--drive", "A=closed.dsk", "--max-instructions", "400000000000", "spin.com"},
            RunOptions().Closing(closed).In(dir.File("")).During([&](pid_t child) {
                testing::WaitUntil([&] { return testing::Catches(child, SIGTERM); });
                for (const int fd : closed) {
                    std::error_code error;
                    const std::string link = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd);
                    streams += std::to_string(fd) + ":" + std::filesystem::read_symlink(link, error).string() + " ";
                }
                ::kill(child, SIGTERM);
            }));
        EXPECT_EQ(streams, allNull) << "where the closed descriptors lead while the program runs";
        EXPECT_EQ(watched.Code, 128 + SIGTERM) << watched.Err;

        EXPECT_TRUE(ScratchDir::Read(dir.File("closed.dsk")) == original) << "the image changed";
        EXPECT_EQ(withNull.Code, 0) << withNull.Err;
        if (!named.empty()) {
            // The closed output was no file of the user's when the program started: naming it
            // refuses the run before anything is read or written, where /dev/null in its place
            // runs. A program that took the number for a file of its own would not know.
            EXPECT_EQ(withClosed.Code, 74) << withClosed.Err;
            const std::string line = "navo-cpmrun: --upload " + named[1] + ": descriptor " +
                                     (isClosed(2) ? "2" : "1") + " was not open when the program started";
            if (!isClosed(2)) {
                EXPECT_NE(withClosed.Err.find(line), std::string::npos) << withClosed.Err;
            }
            if (!isClosed(1)) {
                EXPECT_EQ(withClosed.Out, "") << "nothing runs";
            }
            continue;
        }
        EXPECT_EQ(withClosed.Code, withNull.Code) << withClosed.Err;
        if (!isClosed(1)) {
            EXPECT_TRUE(withClosed.Out == withNull.Out) << withClosed.Out.substr(0, 500);
            EXPECT_NE(withClosed.Out.find("Navo 64K CP/M 2.2"), std::string::npos) << withClosed.Out.substr(0, 500);
        }
    }
}

}  // namespace
}  // namespace navo

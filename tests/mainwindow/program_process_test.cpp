// navo as a process, off screen, in a home of its own: started with standard input, output
// or error closed (`<&-`, `>&-`), it opens /dev/null there before anything else, so none of
// its own files or channels (the copy of the system disk, the window system's) takes those
// numbers: the copy it makes in its data folder is the shipped image byte for byte.
// SIGTERM then ends it as File > Exit does (exit code 0, the settings written); so do any
// more end signals, but for Ctrl-C typed again, which ends it at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "testkit/end_signal_run.h"
#include "testkit/file_bytes.h"
#include "testkit/run_program.h"

namespace navo {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::FileText;
using testing::RunOptions;
using testing::RunResult;
using testing::RunTool;

TEST(NavoProcess, ClosedStandardStreamsLeaveTheDiskCopyWholeAndSigtermEndsItAsExit) {
    const std::vector<uint8_t> shipped = FileBytes(NAVO_SHIPPED_DISK);
    ASSERT_FALSE(shipped.empty()) << NAVO_SHIPPED_DISK;
    const std::vector<std::vector<int>> closedSets = {{}, {0}, {1}, {2}, {0, 1, 2}};
    for (const std::vector<int>& closed : closedSets) {
        std::string which;
        for (int fd : closed) which += std::to_string(fd) + " ";
        SCOPED_TRACE("closed: " + which);
        // A program folder laid out as the build lays it out, with its own shipped image.
        QTemporaryDir scratch;
        const fs::path root = scratch.path().toStdString();
        fs::create_directories(root / "program/bin");
        fs::create_directories(root / "program/disks");
        std::error_code linked;
        fs::create_hard_link(fs::path(NAVO_PROGRAM_DIR) / "navo", root / "program/bin/navo", linked);
        if (linked) fs::copy_file(fs::path(NAVO_PROGRAM_DIR) / "navo", root / "program/bin/navo");
        fs::copy_file(NAVO_SHIPPED_DISK, root / "program/disks/cpm22.dsk");
        const fs::path data = root / "home/.local/share/Navo";
        const fs::path config = root / "home/.config/Navo";
        const fs::path copy = data / "cpm22.dsk";

        bool copied = false;
        std::string standardStreams;  // where each closed one leads while navo runs
        const RunResult r = RunTool(
            {(root / "program/bin/navo").string()},
            RunOptions()
                .Closing(closed)
                .Env({"HOME=" + (root / "home").string(), "XDG_CONFIG_HOME=" + (root / "home/.config").string(),
                      "XDG_DATA_HOME=" + (root / "home/.local/share").string(), "QT_QPA_PLATFORM=offscreen"})
                .Timeout(60)
                .During([&](pid_t navo) {
                    // Once the copy is whole the window is loading; the signal waits for the
                    // event loop.
                    for (int i = 0; i < 2000 && !copied; ++i) {
                        std::error_code error;
                        copied = fs::file_size(copy, error) == shipped.size();
                        if (!copied) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    for (int fd : closed) {
                        std::error_code error;
                        const fs::path link = "/proc/" + std::to_string(navo) + "/fd/" + std::to_string(fd);
                        standardStreams += std::to_string(fd) + ":" + fs::read_symlink(link, error).string() + " ";
                    }
                    ::kill(navo, SIGTERM);
                }));
        EXPECT_TRUE(copied);
        std::string allNull;
        for (int fd : closed) allNull += std::to_string(fd) + ":/dev/null ";
        EXPECT_EQ(standardStreams, allNull);
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_TRUE(FileBytes(copy) == shipped) << "the copy in the data folder differs from the shipped image";
        const std::string settings = FileText((config / "Navo.ini").string());
        EXPECT_NE(settings.find("SystemIOmap=2"), std::string::npos) << settings;
    }
}

// Each pair and triple of SIGINT, SIGTERM and SIGHUP, from the test, another process or
// navo's terminal (its hangup, Ctrl-C typed at it), sent while navo starts, each taken before
// the next. Its settings file is a named pipe there, which holds navo in its start-up (it
// reads the file once its signals are taken) until the test closes it as an empty file. navo
// then ends as File > Exit does (exit code 0, the settings file written in the pipe's place),
// unless a SIGINT followed the first signal, which ended it at once (130, nothing written).
// The cases run side by side.
TEST(NavoProcess, EndSignalsEndItAsExitButCtrlCTypedAgainEndsItAtOnce) {
    const std::vector<testing::SignalSequence> table = testing::PairsAndTriples();
    struct Outcome {
        bool Held = false, Taken = false, Written = false;
        std::optional<int> Code;
        std::string Err;
    };
    std::vector<Outcome> outcomes(table.size());
    QTemporaryDir scratch;
    testing::InParallel(table.size(), 6, [&](std::size_t i) {
        const fs::path home = fs::path(scratch.path().toStdString()) / std::to_string(i);
        fs::create_directories(home / ".config/Navo");
        const fs::path settings = home / ".config/Navo/Navo.ini";
        Outcome& o = outcomes[i];
        if (::mkfifo(settings.c_str(), 0600) != 0) return;
        testing::SessionRun run({(fs::path(NAVO_PROGRAM_DIR) / "navo").string()},
                                {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                 "XDG_DATA_HOME=" + (home / ".local/share").string(), "QT_QPA_PLATFORM=offscreen"},
                                (home / "out.txt").string(), (home / "err.txt").string());
        // The pipe opens for writing once navo has opened it for reading.
        int writer = -1;
        o.Held = run.Started() && testing::SessionRun::Within(std::chrono::seconds(60), [&] {
                     writer = ::open(settings.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                     return writer >= 0;
                 });
        o.Taken = o.Held;
        for (const testing::EndSignal& s : table[i]) o.Taken = o.Taken && run.Send(s);
        if (writer >= 0) ::close(writer);
        o.Code = run.Wait(90);
        std::error_code error;
        o.Written = fs::is_regular_file(settings, error) && fs::file_size(settings, error) > 0;
        o.Err = FileText((home / "err.txt").string());
    });
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(testing::Describe(table[i]));
        const Outcome& o = outcomes[i];
        ASSERT_TRUE(o.Held) << "navo never opened its settings file: " << o.Err;
        EXPECT_TRUE(o.Taken) << "a signal was not taken within 20 s";
        const bool atOnce = testing::EndsAtOnce(table[i]);
        EXPECT_EQ(o.Code, atOnce ? 128 + SIGINT : 0) << o.Err;
        EXPECT_EQ(o.Written, !atOnce) << o.Err;
    }
}

}  // namespace
}  // namespace navo

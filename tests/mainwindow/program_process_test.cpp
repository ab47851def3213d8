// navo as a process, off screen, in a home of its own: started with standard input, output
// or error closed (`<&-`, `>&-`), it opens /dev/null there before anything else, so none of
// its own files or channels (the copy of the system disk, the window system's) takes those
// numbers: the copy it makes in its data folder is the shipped image byte for byte.
// SIGTERM then ends it as File > Exit does (exit code 0, the settings written), and so does
// `timeout -s INT`, which sends SIGINT to navo and then again to its group.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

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

// The environment of navo started with `home` as its home: its settings and data there, no
// window system.
std::vector<std::string> HomeEnvironment(const fs::path& home) {
    return {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
            "XDG_DATA_HOME=" + (home / ".local/share").string(), "QT_QPA_PLATFORM=offscreen"};
}

// Waits until navo, started with `home` as its home, has copied the shipped system disk
// whole (`shipped` bytes): its start has come that far, the application made.
bool DiskCopied(const fs::path& home, std::size_t shipped) {
    return testing::WaitUntil([&] {
        std::error_code error;
        return fs::file_size(home / ".local/share/Navo/cpm22.dsk", error) == shipped;
    });
}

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
                .Env(HomeEnvironment(root / "home"))
                .During([&](pid_t navo) {
                    // Once the copy is whole the window is loading; the signal, noted from
                    // before the copy on, waits for the event loop.
                    copied = DiskCopied(root / "home", shipped.size());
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

TEST(NavoProcess, TimeoutWithSigintEndsItAsExit) {
    QTemporaryDir scratch;
    const fs::path home = scratch.path().toStdString();
    const std::size_t shipped = FileBytes(NAVO_SHIPPED_DISK).size();
    bool copied = false;
    const RunResult r = RunTool(
        {"timeout", "--preserve-status", "-s", "INT", "1000", (fs::path(NAVO_PROGRAM_DIR) / "navo").string()},
        RunOptions()
            .Env(HomeEnvironment(home))
            .During([&](pid_t timeout) {
                // Once the copy is whole navo takes the signals; timeout acts on its own
                // SIGALRM as when its time is up.
                copied = DiskCopied(home, shipped);
                ::kill(timeout, SIGALRM);
            }));
    EXPECT_TRUE(copied);
    EXPECT_EQ(r.Code, 0) << r.Err;
    const std::string settings = FileText((home / ".config/Navo/Navo.ini").string());
    EXPECT_NE(settings.find("SystemIOmap=2"), std::string::npos) << settings << r.Err;
}

// Started where no XDG_RUNTIME_DIR is set (ssh, cron, a root shell), navo gives Qt a
// runtime folder of its own, the user's in the cache, and Qt says nothing about it on
// standard error.
TEST(NavoProcess, NoRuntimeFolderLeavesStandardErrorQuiet) {
    QTemporaryDir scratch;
    const fs::path home = scratch.path().toStdString();
    const std::size_t shipped = FileBytes(NAVO_SHIPPED_DISK).size();
    std::vector<std::string> environment = HomeEnvironment(home);
    environment.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
    bool copied = false;
    const RunResult r = RunTool(
        {"env", "-u", "XDG_RUNTIME_DIR", (fs::path(NAVO_PROGRAM_DIR) / "navo").string()},
        RunOptions()
            .Env(environment)
            .During([&](pid_t navo) {
                // Once the copy is whole the application has been made.
                copied = DiskCopied(home, shipped);
                ::kill(navo, SIGTERM);
            }));
    EXPECT_TRUE(copied);
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find("QStandardPaths"), std::string::npos) << r.Err;
    EXPECT_TRUE(fs::is_directory(home / ".cache/navo-runtime"));
}

// Every line navo writes to standard error begins with its name: its own (the system disk
// it could not copy, where its data folder cannot be made) and Qt's warnings alike.
TEST(NavoProcess, EveryLineOnStandardErrorBeginsWithItsName) {
    QTemporaryDir scratch;
    const fs::path home = scratch.path().toStdString();
    std::vector<std::string> environment = HomeEnvironment(home);
    for (std::string& entry : environment)
        if (entry.starts_with("XDG_DATA_HOME=")) entry = "XDG_DATA_HOME=/dev/null/data";
    const std::string err = (home / "navo.err").string();
    const std::string told = "navo: no copy of the system disk for you to boot: ";
    bool said = false;
    const RunResult r = RunTool({(fs::path(NAVO_PROGRAM_DIR) / "navo").string()},
                                RunOptions().Env(environment).StderrTo(err).During([&](pid_t navo) {
                                    said = testing::WaitUntil(
                                        [&] { return FileText(err).find(told) != std::string::npos; });
                                    ::kill(navo, SIGTERM);
                                }));
    EXPECT_TRUE(said) << FileText(err);
    EXPECT_EQ(r.Code, 0) << FileText(err);
    const std::string text = FileText(err);
    EXPECT_NE(text.find(told + "Cannot create the folder \"/dev/null/data/Navo\": Not a directory.\n"),
              std::string::npos)
        << text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("navo: ", 0), 0u) << line;
}

}  // namespace
}  // namespace navo

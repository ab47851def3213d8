// The other programs navo and navo-cpmrun start. A command the program waits for reports
// what it wrote and how it ended; it runs in a process group of its own, with standard
// input from /dev/null, SIGPIPE at its default and none of the program's other descriptors,
// so a signal to the program's group does not reach it; it is reaped once it ends, and past
// its limit it is killed with everything it started. A program started to outlive the one
// that starts it runs in a session of its own, and nobody waits for it.
#include "core/host/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/host/end_signals.h"
#include "testkit/wait_until.h"

namespace navo {
namespace {

using testing::kPatience;
using testing::WaitUntil;

std::string Folder(const std::string& name) {
    const std::string path = ::testing::TempDir() + "navo_child_" + name + "_" + std::to_string(::getpid());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

std::string Text(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A process that has not ended: it is there, and not a zombie that waits to be reaped.
bool Alive(pid_t pid) {
    const std::string stat = Text("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    return end != std::string::npos && stat.size() > end + 2 && stat[end + 2] != 'Z';
}

// A number a command wrote into a file, once the whole line is there; 0 before.
pid_t NumberIn(const std::string& path) {
    const std::string text = Text(path);
    return text.ends_with("\n") ? static_cast<pid_t>(std::stol(text)) : 0;
}

TEST(RunCommand, ReportsWhatTheCommandWroteAndHowItEnded) {
    const struct {
        const char* Case;
        std::string Program;
        std::vector<std::string> Arguments;
        bool Started;
        int Code, Signal;
        std::string Out, Err;
    } cases[] = {
        {"an exit code and both outputs", "sh", {"-c", "echo out; echo err >&2; exit 3"}, true, 3, 0, "out\n", "err\n"},
        {"each argument as given, no shell", "printf", {"%s|", "a b", "$HOME", ";x", ""}, true, 0, 0, "a b|$HOME|;x||",
         ""},
        {"a signal", "sh", {"-c", "kill -TERM $$"}, true, -1, SIGTERM, "", ""},
        {"more output than is kept", "head", {"-c", std::to_string(kCaptured + 5000), "/dev/zero"}, true, 0, 0,
         std::string(kCaptured, '\0'), ""},
        {"a program that is not there", "navo-no-such-command", {}, false, -1, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const CommandResult r = RunCommand(c.Program, c.Arguments, kPatience);
        EXPECT_EQ(r.Started, c.Started) << r.Error;
        EXPECT_EQ(r.Finished, c.Started);
        EXPECT_EQ(r.ExitCode, c.Code);
        EXPECT_EQ(r.Signal, c.Signal);
        EXPECT_EQ(r.Out, c.Out);
        EXPECT_EQ(r.Err, c.Err);
        EXPECT_EQ(r.Error, c.Started ? "" : "No such file or directory");
    }
}

// The command's process group, descriptors and SIGPIPE, as /proc shows them while it runs;
// once RunCommand returns it is reaped (no zombie stays).
TEST(RunCommand, RunsInAGroupOfItsOwnWithOnlyItsStandardDescriptors) {
    const int leaked = ::open("/dev/null", O_RDONLY);  // not close-on-exec
    ASSERT_GE(leaked, 0);
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);  // as navo-cpmrun ignores it
    const CommandResult r =
        RunCommand("sh",
                   // ls writes its list itself: the shell's own pipe to a second command would
                   // show among the descriptors until the shell closed it after its forks.
                   {"-c", "echo $$; cut -d' ' -f5 /proc/$$/stat; ls -m /proc/$$/fd;"
                          "readlink /proc/$$/fd/0; grep SigIgn /proc/$$/status | cut -f2"},
                   kPatience);
    ::sigaction(SIGPIPE, &before, nullptr);
    ::close(leaked);
    ASSERT_TRUE(r.Finished) << r.Error;
    std::istringstream lines(r.Out);
    std::string pid, group, descriptors, input, ignored;
    std::getline(lines, pid);
    std::getline(lines, group);
    std::getline(lines, descriptors);
    std::getline(lines, input);
    std::getline(lines, ignored);
    EXPECT_EQ(group, pid) << "a group of its own";
    EXPECT_NE(std::stol(group), static_cast<long>(::getpgrp()));
    EXPECT_EQ(descriptors, "0, 1, 2");
    EXPECT_EQ(input, "/dev/null");
    EXPECT_EQ((std::stoull(ignored, nullptr, 16) >> (SIGPIPE - 1)) & 1, 0u) << "SIGPIPE ignored: " << ignored;
    errno = 0;
    EXPECT_EQ(::kill(static_cast<pid_t>(std::stol(pid)), 0), -1);
    EXPECT_EQ(errno, ESRCH) << "not reaped";
}

// A command that outlasts its limit is killed with what it started (a process in its
// group), and reaped. On a machine so busy that the command had not started its process
// when the limit came, it runs again with a longer limit.
TEST(RunCommand, PastItsLimitItIsKilledWithItsGroup) {
    CommandResult r;
    for (int limit = 1; limit <= 64 && r.Out.empty(); limit *= 4)
        r = RunCommand("sh", {"-c", "sleep 1000 & echo $! $$; wait"}, std::chrono::seconds(limit));
    EXPECT_TRUE(r.Started);
    EXPECT_FALSE(r.Finished);
    std::istringstream words(r.Out);
    pid_t started = 0, command = 0;
    ASSERT_TRUE(words >> started >> command) << r.Out;
    EXPECT_TRUE(WaitUntil([&] { return !Alive(started); })) << "what it started runs on";
    errno = 0;
    EXPECT_EQ(::kill(command, 0), -1);
    EXPECT_EQ(errno, ESRCH) << "not reaped";
}

// In a program that takes the end signals (a group of its own here, as a shell's job), a
// SIGINT sent to the program's whole group while a command runs reaches the program alone:
// the command, which would note it, finishes its work once released. Ends with 0 when so.
[[noreturn]] void SignalTheGroupWhileACommandRuns() {
    const std::string dir = Folder("group");
    ::setpgid(0, 0);
    EndSignals ends;
    std::thread sender([&] {
        const bool running = WaitUntil([&] { return NumberIn(dir + "/pid") != 0; });
        ::kill(-::getpgrp(), SIGINT);
        const bool taken = WaitUntil([] { return EndSignalFlag()->load() != 0; });
        std::ofstream(dir + "/release") << "\n";
        if (!running || !taken) std::_Exit(2);
    });
    const CommandResult r = RunCommand(
        "sh",
        {"-c", "trap 'echo INT' INT; echo $$ > \"$0/pid\"; while [ ! -e \"$0/release\" ]; do sleep 0.01; done; echo done",
         dir},
        kPatience);
    sender.join();
    std::filesystem::remove_all(dir);
    std::fprintf(stderr, "command's output: %s\n", r.Out.c_str());
    std::_Exit(r.Finished && r.ExitCode == 0 && r.Out == "done\n" ? 0 : 1);
}

TEST(RunCommand, ASignalToTheProgramsGroupDoesNotReachIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SignalTheGroupWhileACommandRuns(), ::testing::ExitedWithCode(0), "");
}

// The started program names its parent, its group and its session: it is nobody's child
// here, and runs in a session of its own (of which it is not the first process, so it never
// takes a terminal). A program that is not there is told.
TEST(StartDetached, RunsInASessionOfItsOwnThatNobodyWaitsFor) {
    const std::string dir = Folder("detached"), script = dir + "/sysinfo";
    std::ofstream(script) << "#!/bin/sh\necho $(cut -d' ' -f4-6 /proc/$$/stat) > '" << dir << "/ids.tmp'\nmv '"
                          << dir << "/ids.tmp' '" << dir << "/ids'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::string error;
    ASSERT_TRUE(StartDetached(script, error)) << error;
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir + "/ids"); }));
    std::istringstream ids(Text(dir + "/ids"));
    long parent = 0, group = 0, session = 0;
    ASSERT_TRUE(ids >> parent >> group >> session) << Text(dir + "/ids");
    EXPECT_NE(parent, static_cast<long>(::getpid()));
    EXPECT_NE(group, static_cast<long>(::getpgrp()));
    EXPECT_NE(session, static_cast<long>(::getsid(0)));

    EXPECT_FALSE(StartDetached(dir + "/missing", error));
    EXPECT_EQ(error, "No such file or directory");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace navo

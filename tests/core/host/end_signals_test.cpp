// SIGINT, SIGTERM and SIGHUP as navo and navo-cpmrun take them: the first is noted (the
// flag a run loop polls, and the notice an event loop watches); after it SIGTERM, SIGHUP and
// a SIGINT that a program sends change nothing, and only Ctrl-C typed at the terminal ends
// the program at once (130) after the program's own at-once step, also once the EndSignals
// has ended; one that was ignored at the start stays ignored, and the earlier actions come
// back afterwards. With terminal steps, the signals that kill the program and a stop give
// the terminal back first. Each case runs in a child process, which ends with the number of
// the signal noted (0: none), or 99 when the notice, the flag and the note disagree.
#include "core/host/end_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/host/child_process.h"
#include "testkit/end_signal_run.h"
#include "testkit/file_bytes.h"

namespace navo {
namespace {

using testing::EndSignal;
using testing::Sender;

// Sends one signal to this process (the program here), taken before the call returns: one
// this process sends itself before kill() returns, another process's before the wait for
// that process returns, the hangup's before the master's close() returns, and Ctrl-C's
// before the read that finds its echo returns.
void Send(const EndSignal& s, int& master) {
    switch (s.From) {
        case Sender::Test: ::kill(::getpid(), s.Signal); break;
        case Sender::Queue: ::sigqueue(::getpid(), s.Signal, sigval{}); break;
        case Sender::Group: ::kill(-::getpgrp(), s.Signal); break;
        case Sender::Other:
            if (const pid_t other = ::fork(); other == 0) {
                ::kill(::getppid(), s.Signal);
                ::_exit(0);
            } else {
                while (::waitpid(other, nullptr, 0) < 0) {
                }
            }
            break;
        case Sender::Terminal:
            if (s.Signal == SIGHUP) {
                ::close(master);
                master = -1;
                break;
            }
            if (::write(master, "\x03", 1) != 1) std::_Exit(96);
            for (std::string shown; shown.find("^C") == std::string::npos;) {
                char buffer[64];
                const ssize_t n = ::read(master, buffer, sizeof buffer);
                if (n <= 0) std::_Exit(96);
                shown.append(buffer, static_cast<std::size_t>(n));
            }
            break;
    }
}

// Runs the sequence with this process the leader of a session whose controlling terminal is
// a new pseudo-terminal (in a child, which is no process group leader), and ends with the
// child's code: the signal noted, 130 for the at-once end, 99 when the notice, the flag and
// the note disagree. The last `late` signals come once the EndSignals has ended, as the
// program leaves after its end steps. `first` runs before the first signal is sent.
[[noreturn]] void SendAsSessionLeader(const testing::SignalSequence& sent, std::size_t late = 0,
                                      TerminalSteps terminal = {}, const std::function<void()>& first = {}) {
    if (const pid_t child = ::fork(); child != 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
        }
        std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status));
    }
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::setsid() < 0) std::_Exit(98);
    // The session's controlling terminal, kept open: a master whose slave nobody holds reads
    // no echo.
    if (::open(::ptsname(master), O_RDWR) < 0) std::_Exit(98);
    int noted = 0;
    {
        EndSignals ends(terminal);
        if (first) first();
        for (std::size_t i = 0; i + late < sent.size(); ++i) Send(sent[i], master);
        pollfd notice{ends.NoticeFd(), POLLIN, 0};
        const bool readable = ::poll(&notice, 1, 0) == 1;
        const int flagged = *EndSignalFlag();
        noted = ends.Take();
        if (readable != (noted != 0) || flagged != noted) std::_Exit(99);
    }
    for (std::size_t i = sent.size() - late; i < sent.size(); ++i) Send(sent[i], master);
    std::_Exit(noted);
}

TEST(EndSignals, AfterTheFirstOnlyCtrlCTypedAgainEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const testing::SignalSequence& sent : testing::PairsAndTriples()) {
        const int code = testing::EndsAtOnce(sent) ? 128 + SIGINT : sent.front().Signal;
        EXPECT_EXIT(SendAsSessionLeader(sent), ::testing::ExitedWithCode(code), "") << testing::Describe(sent);
    }
}

// Once the program has ended on an end signal, through its end steps, late copies of the
// three from whichever sender are dropped (a group's copy after the process's, the kernel's
// hangup after the shell's), but Ctrl-C typed at the terminal ends it at once.
TEST(EndSignals, LateCopiesAfterTheEndAreDroppedButCtrlCTyped) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const EndSignal lateCopies[] = {{SIGINT, Sender::Test},  {SIGINT, Sender::Other},  {SIGINT, Sender::Queue},
                                    {SIGINT, Sender::Group},
                                    {SIGTERM, Sender::Test}, {SIGTERM, Sender::Queue}, {SIGHUP, Sender::Other},
                                    {SIGHUP, Sender::Terminal}, {SIGINT, Sender::Terminal}};
    for (const int first : EndSignals::kSignals)
        for (const EndSignal& late : lateCopies) {
            const testing::SignalSequence sent = {{first, Sender::Test}, late};
            const int code = late.From == Sender::Terminal && late.Signal == SIGINT ? 128 + SIGINT : first;
            EXPECT_EXIT(SendAsSessionLeader(sent, 1), ::testing::ExitedWithCode(code), "")
                << testing::Describe(sent) << ", the last after the end";
        }
}

// Ctrl-C typed again ends the commands the program waits for (child_process.h) with the
// program: their group, which is their own and which the terminal's SIGINT does not reach,
// gets SIGINT, and SIGKILL when they take no notice of it; none runs on once the program has
// ended. The command writes its pid, and the signals it notes into a log.
TEST(EndSignals, CtrlCTypedAgainEndsTheCommandsTheProgramWaitsFor) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto text = [](const std::string& path) { return testing::FileText(path); };
    const auto ended = [&](pid_t pid) {  // gone, or a zombie that waits to be reaped
        const std::string stat = text("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t end = stat.rfind(')');
        return end == std::string::npos || stat.size() <= end + 2 || stat[end + 2] == 'Z';
    };
    const struct {
        const char* Case;
        const char* Trap;
        const char* Noted;
    } cases[] = {
        {"a command that ends on SIGINT", "trap 'echo INT >> \"$0/log\"; exit 1' INT", "INT\n"},
        {"a command that takes no notice of SIGINT", "trap '' INT", ""},
    };
    // One folder for the test and its death-test children, which run the test again: the
    // first to come makes it and names it to the others.
    std::string root;
    if (const char* given = std::getenv("NAVO_TEST_AT_ONCE")) {
        root = given;
    } else {
        root = ::testing::TempDir() + "navo_at_once_" + std::to_string(::getpid());
        std::filesystem::remove_all(root);
        ::setenv("NAVO_TEST_AT_ONCE", root.c_str(), 1);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string dir = root + "/" + std::to_string(i);
        std::filesystem::create_directories(dir);
        // It runs until its folder is gone, should the test fail.
        const std::string script =
            std::string(cases[i].Trap) + "; echo $$ > \"$0/pid.tmp\"; mv \"$0/pid.tmp\" \"$0/pid\"; "
                                         "while [ -e \"$0\" ]; do sleep 0.01; done";
        EXPECT_EXIT(SendAsSessionLeader({{SIGINT, Sender::Test}, {SIGINT, Sender::Terminal}}, 0, {},
                                        [&] {
                                            std::thread([&] { RunCommand("sh", {"-c", script, dir}, testing::kPatience); })
                                                .detach();
                                            if (!testing::WaitUntil([&] { return std::filesystem::exists(dir + "/pid"); }))
                                                std::_Exit(97);
                                        }),
                    ::testing::ExitedWithCode(128 + SIGINT), "")
            << cases[i].Case;
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Case);
        const std::string dir = root + "/" + std::to_string(i);
        const pid_t command = static_cast<pid_t>(std::stol("0" + text(dir + "/pid")));
        EXPECT_GT(command, 0);
        EXPECT_TRUE(command <= 0 || testing::WaitUntil([&] { return ended(command); }))
            << "the command outlived the program";
        EXPECT_EQ(text(dir + "/log"), cases[i].Noted);
    }
    std::filesystem::remove_all(root);
    ::unsetenv("NAVO_TEST_AT_ONCE");
}

// A signal ignored when the program started is neither a first nor a later one.
TEST(EndSignals, OneIgnoredAtTheStartStaysIgnored) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* What;
        int Ignored;
        std::vector<int> Sent;
        int ExitCode;
    } cases[] = {
        {"nothing sent", 0, {}, 0},
        {"SIGHUP under nohup", SIGHUP, {SIGHUP}, 0},
        {"an ignored one is no first", SIGHUP, {SIGHUP, SIGTERM}, SIGTERM},
        {"SIGINT in a script's background job", SIGINT, {SIGTERM, SIGINT}, SIGTERM},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(
            {
                if (c.Ignored != 0) std::signal(c.Ignored, SIG_IGN);
                EndSignals ends;
                for (const int s : c.Sent) ::kill(::getpid(), s);
                std::_Exit(ends.Take());
            },
            ::testing::ExitedWithCode(c.ExitCode), "")
            << c.What;
}

// The terminal steps: the terminal goes back before the at-once end (also once the
// EndSignals has ended) and before a signal that kills the program (which then still kills
// it, as before), and on a stop; it is taken again on SIGCONT. A step here ends the program with a code of its own, so the exit code
// tells which step ran; without terminal steps those signals keep their own actions.
void GiveBack() { ::_exit(42); }
void TakeAgain() { ::_exit(43); }

TEST(EndSignals, TheTerminalGoesBackOnEveryWayOutAHandlerSees) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        std::vector<int> Sent;
        int ExitCode;
    } cases[] = {
        {{SIGTERM}, SIGTERM},  // through the end steps: the program's own exit gives it back
        {{SIGHUP, SIGTERM}, SIGHUP},
        {{SIGTERM, SIGINT}, SIGTERM},  // a program's SIGINT: the end steps go on
        {{SIGUSR1}, 42},
        {{SIGQUIT}, 42},
        {{SIGTSTP}, 42},
        {{SIGCONT}, 43},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(
            {
                EndSignals ends({GiveBack, TakeAgain});
                for (const int s : c.Sent) ::kill(::getpid(), s);
                std::_Exit(ends.Take());
            },
            ::testing::ExitedWithCode(c.ExitCode), "")
            << "the last: SIG" << sigabbrev_np(c.Sent.back());
    for (const std::size_t late : {0, 1})
        EXPECT_EXIT(SendAsSessionLeader({{SIGTERM, Sender::Test}, {SIGINT, Sender::Terminal}}, late,
                                        {GiveBack, TakeAgain}),
                    ::testing::ExitedWithCode(42), "")
            << "Ctrl-C typed " << (late != 0 ? "after the end" : "in the end steps");
    // A killing signal still kills once the terminal went back (a step that returns).
    EXPECT_EXIT(
        {
            EndSignals ends({[] {}, [] {}});
            std::raise(SIGUSR1);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGUSR1), "");
    EXPECT_EXIT(
        {
            EndSignals ends;
            std::raise(SIGUSR1);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGUSR1), "");
}

// The earlier actions come back as an EndSignals ends; once an end signal came, the three
// end signals stay with it instead (see above).
TEST(EndSignals, EarlierActionsComeBack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            { EndSignals ends; }
            std::raise(SIGINT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
    EXPECT_EXIT(
        {
            { EndSignals ends({[] {}, [] {}}); }
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EXIT(
        {
            { EndSignals ends({[] { ::_exit(42); }, [] {}}); }
            std::raise(SIGUSR1);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGUSR1), "");
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            { EndSignals ends; }
            std::raise(SIGHUP);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace navo

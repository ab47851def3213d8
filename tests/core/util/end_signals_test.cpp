// SIGINT, SIGTERM and SIGHUP as navo and navo-cpmrun take them: the first is noted (the
// flag a run loop polls, and the notice an event loop watches), any second ends the program
// at once with 128 + its number after the program's own at-once step, one that was ignored
// at the start stays ignored, and the earlier actions come back afterwards. Each case runs
// in a child process, which ends with the number of the signal noted (0: none), or 99 when
// the notice, the flag and the note disagree.
#include "core/util/end_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace navo {
namespace {

void RaiseAndExit(int ignoredAtStart, const std::vector<int>& sent) {
    if (ignoredAtStart != 0) std::signal(ignoredAtStart, SIG_IGN);
    EndSignals ends;
    for (const int s : sent) std::raise(s);
    pollfd notice{ends.NoticeFd(), POLLIN, 0};
    const bool readable = ::poll(&notice, 1, 0) == 1;
    const int flagged = *EndSignalFlag();
    const int noted = ends.Take();
    std::_Exit(readable == (noted != 0) && flagged == noted ? noted : 99);
}

TEST(EndSignals, FirstIsNotedSecondEndsAtOnceIgnoredStaysIgnored) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        int ignoredAtStart;
        std::vector<int> sent;
        int exitCode;
    };
    const Case cases[] = {
        {"nothing sent", 0, {}, 0},
        {"SIGTERM", 0, {SIGTERM}, SIGTERM},
        {"SIGINT", 0, {SIGINT}, SIGINT},
        {"SIGHUP", 0, {SIGHUP}, SIGHUP},
        {"the same twice", 0, {SIGINT, SIGINT}, 128 + SIGINT},
        {"another kind second", 0, {SIGTERM, SIGHUP}, 128 + SIGHUP},
        {"SIGINT after SIGHUP", 0, {SIGHUP, SIGINT}, 128 + SIGINT},
        {"ignored at start (nohup)", SIGHUP, {SIGHUP}, 0},
        {"an ignored one is no first", SIGHUP, {SIGHUP, SIGTERM}, SIGTERM},
        {"nor a second", SIGHUP, {SIGTERM, SIGHUP, SIGHUP}, SIGTERM},
        {"SIGINT ignored (a background job)", SIGINT, {SIGINT, SIGTERM}, SIGTERM},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(RaiseAndExit(c.ignoredAtStart, c.sent), ::testing::ExitedWithCode(c.exitCode), "") << c.what;
}

// The program's own step runs before a second signal's at-once end (here it ends the
// program itself, with a code of its own), and never for a first one.
TEST(EndSignals, TheAtOnceStepRunsBeforeTheSecondSignalEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        std::vector<int> Sent;
        int ExitCode;
    } cases[] = {{{SIGTERM}, 0}, {{SIGTERM, SIGHUP}, 42}, {{SIGINT, SIGINT}, 42}};
    for (const auto& c : cases)
        EXPECT_EXIT(
            {
                EndSignals ends([] { ::_exit(42); });
                for (const int s : c.Sent) std::raise(s);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(c.ExitCode), "")
            << c.Sent.size() << " signals";
}

// One process that sends the same signal twice in a moment (`timeout` to the program and then
// to its process group) asks once; another kind, or the same one later, is a second request.
TEST(EndSignals, TheSameSignalSentTwiceInAMomentByOneProcessAsksOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* What;
        int First, Second, PauseMs, ExitCode;
    } cases[] = {
        {"the same at once", SIGTERM, SIGTERM, 0, SIGTERM},
        {"SIGINT at once", SIGINT, SIGINT, 0, SIGINT},
        {"another kind at once", SIGTERM, SIGHUP, 0, 128 + SIGHUP},
        {"the same later", SIGTERM, SIGTERM, 400, 128 + SIGTERM},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(
            {
                EndSignals ends;
                ::kill(::getpid(), c.First);
                if (c.PauseMs > 0) ::usleep(static_cast<useconds_t>(c.PauseMs) * 1000);
                ::kill(::getpid(), c.Second);
                std::_Exit(ends.Take());
            },
            ::testing::ExitedWithCode(c.ExitCode), "")
            << c.What;
}

TEST(EndSignals, EarlierActionsComeBack) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            { EndSignals ends; }
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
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

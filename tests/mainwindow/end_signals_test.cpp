// SIGINT, SIGTERM and SIGHUP as navo takes them: the first is noted for the event loop
// (its notice readable), any second ends the program at once with 128 + its number, one that
// was ignored at the start stays ignored, and the earlier actions come back afterwards.
// Each case runs in a child process, which ends with the number of the signal noted (0:
// none), or 99 when the notice and the note disagree.
#include "mainwindow/end_signals.h"

#include <gtest/gtest.h>
#include <poll.h>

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
    const int noted = ends.Take();
    std::_Exit(readable == (noted != 0) ? noted : 99);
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

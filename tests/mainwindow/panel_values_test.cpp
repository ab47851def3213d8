// The front panel's computed values: throttle positions, halt factor, speed texts and
// the window caption.
#include <gtest/gtest.h>

#include "mainwindow/speed_text.h"
#include "mainwindow/throttle.h"
#include "mainwindow/window_caption.h"

namespace navo {
namespace {

// From 12 to 18 the period doubles with each step, 2 to the power (position - 8), so 12 gives 16
// and 18 gives 1024. Positions 19 and 20 leave that pattern, and from 11 down the period is the
// position itself, sign included.
TEST(Throttle, PositionsGiveTheirYieldPeriods) {
    const struct {
        int Position;
        int32_t Period;
        // True from position 1 up; zero already counts as not fast.
        bool Fast;
    } cases[] = {
        {20, 65536, true}, {19, 4096, true}, {18, 1024, true}, {17, 512, true}, {16, 256, true},
        {15, 128, true},   {14, 64, true},   {13, 32, true},   {12, 16, true},  {11, 11, true},
        {1, 1, true},      {0, 0, false},    {-1, -1, false},  {-20, -20, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YieldPeriodForThrottle(c.Position), c.Period) << "position " << c.Position;
        EXPECT_EQ(IsFastThrottle(c.Position), c.Fast) << "position " << c.Position;
    }
}

TEST(Throttle, HaltFactorIsTwoToThePowerMinusOne) {
    EXPECT_EQ(HaltFactorForValue(0), 0u);
    EXPECT_EQ(HaltFactorForValue(1), 1u);
    EXPECT_EQ(HaltFactorForValue(8), 255u);
    // 2^16 - 1, the largest value 16 bits hold.
    EXPECT_EQ(HaltFactorForValue(16), 65535u);
}

// A unit gives way only above 1000 of it, so each limit is tested with its neighbour: 1000 stays
// in hz, 1001 becomes 1.001 khz. Ghz keeps six decimals and rounds, so 1000000001 reads 1.000000.
TEST(SpeedText, ChoosesTheUnitByMagnitude) {
    const struct {
        // 64 bits wide, because the last row exceeds 32.
        uint64_t TStates;
        const char* Text;
    } cases[] = {
        {0, "0 hz"},
        {950, "950 hz"},
        {1000, "1000 hz"},
        {1001, "1.001 khz"},
        {4000, "4.000 khz"},
        {1000000, "1000.000 khz"},
        {1000001, "1.000001 mhz"},
        {4000000, "4.000000 mhz"},
        {1000000000, "1000.000000 mhz"},
        {1000000001, "1.000000 ghz"},
        {0x7FFFFFFF, "2.147484 ghz"},
        {262'140'000'000, "262.140000 ghz"},  // 65,535 wait states at full speed
    };
    for (const auto& c : cases) EXPECT_EQ(SpeedText(c.TStates), c.Text) << c.TStates;
}

TEST(WindowCaption, ShowsTheProfileOrEmulator) {
    EXPECT_EQ(WindowCaption("TEST", "Running"), "TEST - Running");
    // An empty profile name falls back to the word Emulator.
    EXPECT_EQ(WindowCaption("", "Running"), "Emulator - Running");
    EXPECT_EQ(WindowCaption("", "Stopped @ 0/0100"), "Emulator - Stopped @ 0/0100");
}

}  // namespace
}  // namespace navo

// The headless platform's settings store: a missing key gives the default, a write creates
// or replaces the value, and sections keep their keys apart. The gate of the port
// accesses' yields.

#include <gtest/gtest.h>

#include <chrono>

#include "core/headless_platform.h"
#include "core/yield_gate.h"

namespace navo {
namespace {

TEST(HeadlessPlatform, SettingsReadBackWhatWasWritten) {
    HeadlessPlatform host;
    EXPECT_EQ(host.ReadSetting("Main", "Speed", "4"), "4");
    host.WriteSetting("Main", "Speed", "8");
    EXPECT_EQ(host.ReadSetting("Main", "Speed", "4"), "8");
    host.WriteSetting("Main", "Speed", "16");
    EXPECT_EQ(host.ReadSetting("Main", "Speed", "4"), "16");
    EXPECT_EQ(host.ReadSetting("Other", "Speed", "none"), "none");
    host.WriteSetting("Other", "Speed", "");
    EXPECT_EQ(host.ReadSetting("Other", "Speed", "none"), "");
    EXPECT_EQ(host.ReadSetting("Main", "Speed", "4"), "16");
}

TEST(HeadlessPlatform, StatusAndBoxes) {
    HeadlessPlatform host;
    host.SetStatusText("Stopped @ 0/0000");
    EXPECT_EQ(host.StatusText(), "Stopped @ 0/0000");
    EXPECT_EQ(host.MessageBox("text", "title", MsgButtons::YesNo, MsgIcon::Question), MsgResult::Yes);
    EXPECT_EQ(host.MessageBox("text", "title", MsgButtons::Ok, MsgIcon::None), MsgResult::Ok);
    EXPECT_EQ(host.InputBox("prompt", "title", "default"), "");
}

// A clock the test moves by hand.
struct HandClock {
    using duration = std::chrono::microseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<HandClock>;
    static constexpr bool is_steady = true;
    static inline time_point Now{};
    static time_point now() { return Now; }
};

TEST(YieldGate, OpensAtMostOncePerIntervalAndSoonAfterIt) {
    using namespace std::chrono_literals;
    HandClock::Now = HandClock::time_point(5s);
    BasicYieldGate<HandClock> gate(1000us);
    auto opens = [&](int calls) {
        int n = 0;
        for (int i = 0; i < calls; ++i) n += gate.Open() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(opens(1), 1);  // the first call yields
    EXPECT_EQ(opens(1000), 0);
    HandClock::Now += 999us;
    EXPECT_EQ(opens(1000), 0);
    HandClock::Now += 1us;
    EXPECT_EQ(opens(BasicYieldGate<HandClock>::kCallsPerLook), 1);
    EXPECT_EQ(opens(1000), 0);
    HandClock::Now += 1h;  // however long the pause, one yield
    EXPECT_EQ(opens(1000), 1);
}

}  // namespace
}  // namespace navo

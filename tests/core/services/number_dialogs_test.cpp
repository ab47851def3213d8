// The number questions of the menus ask again until the answer is empty or in range.
#include <gtest/gtest.h>

#include "core/number_dialogs.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

TEST(NumberDialogs, AsksAgainUntilANumberInRange) {
    testing::FakePlatform host;
    host.InputAnswers = {"0", "101", "fast", "8"};
    EXPECT_EQ(AskNumber(host, kCpuSpeedDialog, 4), 8);
    ASSERT_EQ(host.Prompts.size(), 4u);
    EXPECT_EQ(host.Prompts[0].Title, "Apparent CPU speed in MHZ");
    EXPECT_EQ(host.Prompts[0].Text,
              "This is the speed at which the CPU will think it is running.\r\n"
              "It does not affect the actual speed.\r\n\r\nInput MHZ (1-100)");
}

TEST(NumberDialogs, AnEmptyAnswerChangesNothing) {
    testing::FakePlatform host;
    host.InputAnswers = {"99", ""};
    EXPECT_EQ(AskNumber(host, kMaxDrivesDialog, 4), std::nullopt);
    EXPECT_EQ(host.Prompts.size(), 2u);
}

TEST(NumberDialogs, FractionsRoundHalvesToEven) {
    EXPECT_EQ(NumberInRange("2.5", 1, 16), 2);
    EXPECT_EQ(NumberInRange("3.5", 1, 16), 4);
    EXPECT_EQ(NumberInRange(" 7 ", 1, 16), 7);
    EXPECT_EQ(NumberInRange("16.4", 1, 16), std::nullopt);
    EXPECT_EQ(NumberInRange("0.9", 1, 16), std::nullopt);
    EXPECT_EQ(NumberInRange("1e1", 1, 16), std::nullopt);
    EXPECT_EQ(NumberInRange("65535", 1, 65535), 65535);
    EXPECT_EQ(NumberInRange("-", 1, 16), std::nullopt);
}

}  // namespace
}  // namespace navo

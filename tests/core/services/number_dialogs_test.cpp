// The number questions of the menus ask again until the answer is empty or in range.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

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
    EXPECT_EQ(host.Prompts[3].Text, host.Prompts[0].Text);
}

// Every dialog: a refused answer, whatever it is, brings the same question back with the
// current value proposed and no box in between; the first empty or in-range answer ends it.
TEST(NumberDialogs, ARefusedAnswerOnlyBringsTheQuestionBack) {
    const std::string hugeNumber(600, '9');
    struct Case {
        const NumberDialog& dialog;
        int32_t current;
        std::deque<std::string> answers;
        std::optional<int32_t> result;
        std::size_t asked;
    };
    const Case cases[] = {
        {kCpuSpeedDialog, 4, {"0", "101", "fast", "8"}, 8, 4},
        {kMaxCRTsDialog, 8, {hugeNumber, "-3", "16"}, 16, 3},
        {kMainListenPortDialog, 23, {"65536", "0x50", "", "80"}, std::nullopt, 3},
        {kMaxDrivesDialog, 4, {"17", "2.5e", "  ", "2.5"}, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog.Title);
        testing::FakePlatform host;
        host.InputAnswers = c.answers;
        EXPECT_EQ(AskNumber(host, c.dialog, c.current), c.result);
        EXPECT_EQ(host.Boxes.size(), 0u);
        ASSERT_EQ(host.Prompts.size(), c.asked);
        for (const testing::FakePlatform::Box& prompt : host.Prompts) {
            EXPECT_EQ(prompt.Title, c.dialog.Title);
            EXPECT_EQ(prompt.Text, c.dialog.Prompt);
            EXPECT_EQ(prompt.Proposed, std::to_string(c.current));
        }
    }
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

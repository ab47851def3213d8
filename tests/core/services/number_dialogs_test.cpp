// The number questions of the menus ask again until the answer is empty or in range, and
// say why an answer was refused.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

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

// Each refused answer gets a box under the dialog's title that names it and the range,
// before the question comes again; the accepted and the empty answer get none.
TEST(NumberDialogs, ARefusedAnswerIsToldWithTheRange) {
    struct Case {
        const NumberDialog& dialog;
        std::deque<std::string> answers;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {kCpuSpeedDialog,
         {"0", "101", "fast", "8"},
         {"\"0\" is not a number from 1 to 100.", "\"101\" is not a number from 1 to 100.",
          "\"fast\" is not a number from 1 to 100."}},
        {kMaxDrivesDialog,
         {"17", "2.5e", ""},
         {"\"17\" is not a number from 1 to 16.", "\"2.5e\" is not a number from 1 to 16."}},
        {kMaxDrivesDialog, {"16"}, {}},
    };
    for (const Case& c : cases) {
        testing::FakePlatform host;
        host.InputAnswers = c.answers;
        AskNumber(host, c.dialog, 4);
        EXPECT_EQ(host.Prompts.size(), c.answers.size()) << c.dialog.Title;
        ASSERT_EQ(host.Boxes.size(), c.boxes.size()) << c.dialog.Title;
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(host.Boxes[i].Text, c.boxes[i]);
            EXPECT_EQ(host.Boxes[i].Title, c.dialog.Title);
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

// The headless platform's settings store: a missing key gives the default, a write creates
// or replaces the value, and sections keep their keys apart.

#include <gtest/gtest.h>

#include "core/headless_platform.h"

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

}  // namespace
}  // namespace navo

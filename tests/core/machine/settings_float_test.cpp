// Positions and sizes in the settings store: the text of a 32-bit float.

#include <gtest/gtest.h>

#include "core/settings_values.h"

namespace navo {
namespace {

TEST(SettingsFloat, ShortestTextReadsBackAndOnlyFiniteNumbersAreTaken) {
    for (float value : {0.0f, 1654.0f, -33.75f, 877.5f, 0.1f, 3.0e38f}) {
        EXPECT_EQ(ParseFloatSetting(FloatSettingText(value)), value) << FloatSettingText(value);
    }
    EXPECT_EQ(FloatSettingText(1654.0f), "1654");
    EXPECT_EQ(FloatSettingText(-33.75f), "-33.75");
    EXPECT_EQ(ParseFloatSetting(" +12.5 "), 12.5f);
    EXPECT_EQ(ParseFloatSetting("1E3"), 1000.0f);
    for (const char* bad : {"", "nan", "inf", "-inf", "0x10", "1e39", "12,5", "1.2.3", "--1", "7 px"}) {
        EXPECT_EQ(ParseFloatSetting(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace navo

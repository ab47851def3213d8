// The stored texts of settings: the Booleans, decimal numbers and hexadecimal addresses
// the store holds, read and written.
#include <gtest/gtest.h>

#include "core/settings_values.h"

namespace navo {
namespace {

TEST(SettingsValues, ConvertBooleansNumbersAndHex) {
    EXPECT_EQ(BoolSettingText(true), "True");
    EXPECT_EQ(BoolSettingText(false), "False");
    EXPECT_EQ(ParseBoolSetting("TRUE"), true);
    EXPECT_EQ(ParseBoolSetting("false"), false);
    EXPECT_EQ(ParseBoolSetting("-1"), true);
    EXPECT_EQ(ParseBoolSetting("yes"), std::nullopt);
    EXPECT_EQ(ParseDecimalSetting(" -12 "), -12);
    EXPECT_EQ(ParseDecimalSetting("+7"), 7);
    EXPECT_EQ(ParseDecimalSetting("1.5"), std::nullopt);
    EXPECT_EQ(ParseDecimalSetting("+-5"), std::nullopt);
    EXPECT_EQ(ParseDecimalSetting("-+5"), std::nullopt);
    EXPECT_EQ(ParseDecimalSetting("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ParseDecimalSetting("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseDecimalSetting(""), std::nullopt);
    EXPECT_EQ(HexSettingText(0x100), "100");
    EXPECT_EQ(HexSettingText(0), "0");
    EXPECT_EQ(ParseHexSetting("000"), 0u);
    EXPECT_EQ(ParseHexSetting("c0"), 0xC0u);
    EXPECT_EQ(ParseHexSetting(""), 0u);
    EXPECT_EQ(ParseHexSetting("-1"), 0u);
}

}  // namespace
}  // namespace navo

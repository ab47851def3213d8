#include "core/util/number_parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace navo {
namespace {

TEST(NumberParse, IsDigitChar) {
    EXPECT_TRUE(IsDigitChar("0"));
    EXPECT_TRUE(IsDigitChar("9"));
    EXPECT_FALSE(IsDigitChar(""));
    EXPECT_FALSE(IsDigitChar("a"));
    EXPECT_FALSE(IsDigitChar("12"));
}

struct TextCase {
    std::string_view text;
    int maxLength;
    bool valid;
};

TEST(NumberParse, IsHexTextJudgesTheSignificantPart) {
    const TextCase cases[] = {
        {"0000FF", 2, true}, {" 1f ", 2, true}, {"0", 2, true},    {"000", 1, true},
        {"", 2, false},      {"G1", 2, false},  {"123", 2, false}, {"   ", 2, false},
        {"1 2", 3, false},   {" 0FF", 2, false},  // a space before the zeros keeps them
        {"aBcD", 4, true},   {"FF", 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsHexText(c.text, c.maxLength), c.valid) << '"' << c.text << '"';
}

TEST(NumberParse, IsOctTextAcceptsOnlyOctalDigits) {
    const TextCase cases[] = {
        {"0017", 2, true}, {"777", 3, true}, {"8", 2, false}, {"1777", 3, false}, {"", 3, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsOctText(c.text, c.maxLength), c.valid) << '"' << c.text << '"';
}

TEST(NumberParse, IsDecTextTakesTheTextAsGiven) {
    const TextCase cases[] = {
        {"-12", 2, true},  {"+7", 2, true},   {"12", 2, true},  {"-", 2, false},
        {"+", 2, false},   {"+123", 2, false}, {"123", 2, false}, {"1 2", 3, false},
        {" 12", 3, false}, {"", 2, false},    {"1-", 2, false}, {"--1", 3, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDecText(c.text, c.maxLength), c.valid) << '"' << c.text << '"';
}

TEST(NumberParse, HexTextToValueReadsThirtyTwoBitsSigned) {
    EXPECT_EQ(HexTextToValue("0000fF ", 2), 255.0);
    EXPECT_EQ(HexTextToValue("7FFFFFF", 8), 0x7FFFFFF);
    EXPECT_EQ(HexTextToValue("7FFFFFFF", 8), 2147483647.0);
    EXPECT_EQ(HexTextToValue("80000000", 8), -2147483648.0);
    EXPECT_EQ(HexTextToValue("FFFFFFFF", 8), -1.0);
    EXPECT_EQ(HexTextToValue("100000000", 9), 0.0);  // does not fit in 32 bits
    EXPECT_EQ(HexTextToValue("000000001", 9), 1.0);  // leading zeros do not count
    EXPECT_EQ(HexTextToValue("123", 2), 0.0);
    EXPECT_EQ(HexTextToValue("xyz", 4), 0.0);
}

TEST(NumberParse, OctTextToValueStopsAtThirtyTwoBits) {
    EXPECT_EQ(OctTextToValue("0017", 4), 15);
    EXPECT_EQ(OctTextToValue("177777", 6), 0xFFFF);
    EXPECT_EQ(OctTextToValue("17777777777", 11), INT32_MAX);
    EXPECT_EQ(OctTextToValue("20000000000", 11), 0);
    EXPECT_EQ(OctTextToValue("77777777777777", 14), 0);
    EXPECT_EQ(OctTextToValue("18", 2), 0);
}

TEST(NumberParse, DecTextToValueKeepsTheSign) {
    EXPECT_EQ(DecTextToValue("-12", 2), -12.0);
    EXPECT_EQ(DecTextToValue("+7", 2), 7.0);
    EXPECT_EQ(DecTextToValue("9999999999", 10), 9999999999.0);
    EXPECT_EQ(DecTextToValue("123", 2), 0.0);
    EXPECT_EQ(DecTextToValue("", 2), 0.0);
}

TEST(NumberParse, ParseNumberTextSyntax) {
    const struct {
        std::string_view text;
        int32_t expected;
    } cases[] = {
        {"", -1},           {"   ", -1},         {"0x", -1},          {"&H", -1},
        {"&h1F", 31},       {"0X1f", 31},        {"  12k  ", 12288},  {"1M", 1048576},
        {"512m", 1 << 29},  {"513m", -1},        {"524288K", 1 << 29}, {"524289k", -1},
        {"12k3", -1},       {"1.5", -1},         {"k", 0},            {"0xk", 0},
        {"536870919", 536870919}, {"536870920", -1}, {"5368709190", -1},
        {"0x3333333F", 0x3333333F}, {"0x33333340", -1}, {"0xFFFFFFFF", -1},
        {"-5", -1},         {"5-", -1},          {"1 2", -1},         {"0", 0},
        {"007", 7},         {"0x1k", 1024},      {"12x", -1},         {"&X5", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseNumberText(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace navo

#include "core/util/text_box_check.h"

#include <gtest/gtest.h>

namespace navo {
namespace {

void ExpectCheck(const TextBoxCheck& check, uint32_t fore, std::optional<uint32_t> back, bool error) {
    EXPECT_EQ(check.ForeColour, fore);
    EXPECT_EQ(check.BackColour, back);
    EXPECT_EQ(check.IsError, error);
}

TEST(TextBoxCheck, ColoursAreBgr) {
    EXPECT_EQ(kColourRed, 0x0000FFu);
    EXPECT_EQ(kColourBlue, 0xFF0000u);
    EXPECT_EQ(kColourGreen, 0x008000u);
}

TEST(TextBoxCheck, MarkTextBoxError) {
    ExpectCheck(MarkTextBoxError("x", true), kColourBlack, kColourWhite, false);
    ExpectCheck(MarkTextBoxError("x", false), kColourRed, kColourWhite, true);
    ExpectCheck(MarkTextBoxError("", true), kColourBlack, kColourRed, true);
}

TEST(TextBoxCheck, CheckTextBoxRangeHardAndSoft) {
    SCOPED_TRACE("empty box, hard 0-255");
    ExpectCheck(CheckTextBoxRange("", 0, 255, 0, 255), kColourRed, kColourRed, true);
    ExpectCheck(CheckTextBoxRange("300", 0, 65535, 0, 255), kColourBlue, kColourWhite, false);
    ExpectCheck(CheckTextBoxRange("0x10", 0, 65535, 0, 255), kColourBlack, kColourWhite, false);
    ExpectCheck(CheckTextBoxRange("70000", 0, 65535, 0, 255), kColourRed, kColourWhite, true);
    ExpectCheck(CheckTextBoxRange("1", 2, 10, 0, 0x7FFFFFFF), kColourRed, kColourWhite, true);
    ExpectCheck(CheckTextBoxRange("abc", 0, 255, 0, 255), kColourRed, kColourWhite, true);
    // An unreadable text reads as -1, which a range that allows -1 accepts.
    ExpectCheck(CheckTextBoxRange("abc", -1, 255, 0, 255), kColourBlue, kColourWhite, false);
}

TEST(TextBoxCheck, CheckTextBoxRangeNAAcceptsNotApplicable) {
    for (const char* text : {"n/a", "N/A", "na", "Na"})
        ExpectCheck(CheckTextBoxRangeNA(text, 0, 255, 0, 255), kColourGreen, std::nullopt, false);
    ExpectCheck(CheckTextBoxRangeNA("n/ a", 0, 255, 0, 255), kColourRed, kColourWhite, true);
    ExpectCheck(CheckTextBoxRangeNA("12", 0, 255, 0, 10), kColourBlue, kColourWhite, false);
}

TEST(TextBoxCheck, CheckHexTextBoxRange) {
    ExpectCheck(CheckHexTextBoxRange("3f", 0, 0xFF), kColourBlack, kColourWhite, false);
    ExpectCheck(CheckHexTextBoxRange("00C0", 0, 0xFF), kColourBlack, kColourWhite, false);
    ExpectCheck(CheckHexTextBoxRange("C0", 0, 0x7F), kColourRed, kColourWhite, true);
    ExpectCheck(CheckHexTextBoxRange("100", 0, 0xFFFF), kColourRed, kColourWhite, true);
    ExpectCheck(CheckHexTextBoxRange("zz", 0, 0xFF), kColourRed, kColourWhite, true);
    ExpectCheck(CheckHexTextBoxRange("", 0, 0xFF), kColourRed, kColourRed, true);
}

}  // namespace
}  // namespace navo

#include "core/util/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace navo {
namespace {

struct FormatCase {
    std::string (*format)(int32_t);
    const char* name;
    int32_t value;
    const char* expected;
};

std::string BinByteOf(int32_t v) { return BinByte(static_cast<uint8_t>(v)); }
std::string DecByte3Of(int32_t v) { return DecByte3(static_cast<uint8_t>(v)); }

TEST(NumberFormat, FixedWidthTexts) {
    const FormatCase cases[] = {
        {HexByte, "HexByte", 0, "00"},          {HexByte, "HexByte", 9, "09"},
        {HexByte, "HexByte", 0x10, "10"},       {HexByte, "HexByte", 0xFF, "FF"},
        {HexByte, "HexByte", 0x100, "100"},     {HexByte, "HexByte", -1, "0FFFFFFFF"},
        {HexWord, "HexWord", 0, "0000"},        {HexWord, "HexWord", 0xF, "000F"},
        {HexWord, "HexWord", 0xFF, "00FF"},     {HexWord, "HexWord", 0xFFF, "0FFF"},
        {HexWord, "HexWord", 0xFFFF, "FFFF"},   {HexWord, "HexWord", 0x10000, "10000"},
        {HexWord, "HexWord", 0x1A2, "01A2"},    {HexByte0x, "HexByte0x", 0x3F, "0x3F"},
        {HexByte0x, "HexByte0x", 5, "0x05"},    {HexPlain, "HexPlain", 0, "0"},
        {HexPlain, "HexPlain", 0x1F0, "1F0"},   {HexPlain, "HexPlain", INT32_MIN, "80000000"},
        {BinByteOf, "BinByte", 5, "00000101"},  {BinByteOf, "BinByte", 0xFF, "11111111"},
        {BinWord, "BinWord", 0x8001, "1000000000000001"},
        {BinWord, "BinWord", 0x1FFFF, "1111111111111111"},
        {OctSixBits, "OctSixBits", 0, "00"},    {OctSixBits, "OctSixBits", 7, "07"},
        {OctSixBits, "OctSixBits", 8, "10"},    {OctSixBits, "OctSixBits", 63, "77"},
        {OctByte, "OctByte", 0, "000"},         {OctByte, "OctByte", 7, "007"},
        {OctByte, "OctByte", 8, "010"},         {OctByte, "OctByte", 64, "100"},
        {OctByte, "OctByte", 0xFF, "377"},      {OctByte, "OctByte", 0x1FF, "377"},
        {OctWord, "OctWord", 0, "000000"},      {OctWord, "OctWord", 0xFFFF, "177777"},
        {OctWord, "OctWord", 01234, "001234"},  {DecByte3Of, "DecByte3", 0, "  0"},
        {DecByte3Of, "DecByte3", 7, "  7"},     {DecByte3Of, "DecByte3", 42, " 42"},
        {DecByte3Of, "DecByte3", 100, "100"},   {DecByte3Of, "DecByte3", 255, "255"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.format(c.value), c.expected) << c.name << "(" << c.value << ")";
}

TEST(NumberFormat, ColumnFormsMatchPaddedForms) {
    for (int32_t v = 0; v <= 0xFF; ++v) ASSERT_EQ(HexByteFmt(v), HexByte(v)) << v;
    for (int32_t v = 0; v <= 0xFFFF; ++v) ASSERT_EQ(HexWordFmt(v), HexWord(v)) << v;
}

}  // namespace
}  // namespace navo

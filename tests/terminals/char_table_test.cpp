// The one character table: every byte has a character and comes back from it; the
// Windows-1252 letters sit where they belong; unassigned bytes keep their C1 number;
// characters outside the table are sent as "?".

#include <gtest/gtest.h>

#include "terminals/char_table.h"

namespace navo {
namespace {

TEST(CharTable, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const char16_t ch = CharOfByte(static_cast<uint8_t>(b));
        EXPECT_EQ(ByteOfChar(ch), b) << "byte " << b;
    }
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(BytesOfText(TextOfBytes(all)), all);
}

TEST(CharTable, CodePageLettersAndUnassignedBytes) {
    struct Case {
        uint8_t Byte;
        char16_t Char;
    };
    for (const Case& c : {Case{0x41, u'A'}, Case{0x80, u'\u20AC'}, Case{0x81, u'\u0081'}, Case{0x8D, u'\u008D'},
                          Case{0x8F, u'\u008F'}, Case{0x90, u'\u0090'}, Case{0x9D, u'\u009D'}, Case{0x92, u'\u2019'},
                          Case{0x9F, u'\u0178'}, Case{0xA0, u'\u00A0'}, Case{0xE9, u'\u00E9'}, Case{0xFF, u'\u00FF'}})
        EXPECT_EQ(CharOfByte(c.Byte), c.Char) << int(c.Byte);
}

TEST(CharTable, CharactersOutsideTheTableBecomeQuestionMarks) {
    EXPECT_EQ(ByteOfChar(U'\u0080'), -1);  // C1 control that Windows-1252 replaced by the euro
    EXPECT_EQ(ByteOfChar(U'\u4E2D'), -1);
    // A CJK character and a character outside the BMP (a surrogate pair) are one "?" each.
    EXPECT_EQ(BytesOfText(u"A\u4E2D\U0001F600\u20ACB"), std::string("A??\x80" "B"));
}

}  // namespace
}  // namespace navo

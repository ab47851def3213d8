// The Windows-1252 code page between bytes and UTF-8 text, and UTF-16 text as UTF-8.

#include "core/util/windows1252.h"

#include <gtest/gtest.h>

#include <string>

namespace navo {
namespace {

TEST(Windows1252Test, EveryByteComesBackThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string text = Windows1252ToUtf8(all);
    EXPECT_EQ(Utf8Length(text), 256u);
    EXPECT_EQ(Utf8ToWindows1252(text), all);
}

TEST(Windows1252Test, HighControlsAndForeignCharacters) {
    struct Case {
        uint8_t Byte;
        char16_t Char;
    } cases[] = {{0x41, u'A'}, {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x9F, u'\u0178'}, {0xE9, u'\u00E9'}};
    for (const Case& c : cases) {
        EXPECT_EQ(CharOfWindows1252(c.Byte), c.Char) << int(c.Byte);
        EXPECT_EQ(Windows1252OfChar(c.Char), c.Byte) << int(c.Byte);
    }
    EXPECT_EQ(Windows1252OfChar(U'\u0100'), -1);
    EXPECT_EQ(Windows1252ToUtf8("\x80"), "\xE2\x82\xAC");
    // A character the code page lacks, a cut sequence, a stray continuation byte and an
    // overlong form each become one "?".
    EXPECT_EQ(Utf8ToWindows1252("a\xE2\x88\x9E" "b"), "a?b");
    EXPECT_EQ(Utf8ToWindows1252("a\xE2\x82"), "a??");
    EXPECT_EQ(Utf8ToWindows1252("\x80z"), "?z");
    EXPECT_EQ(Utf8ToWindows1252("\xC0\x80"), "??");
    EXPECT_EQ(Utf8Length("Lamp\xC3\xA9"), 5u);
}

// One, two, three and four bytes; a surrogate without its partner becomes "?".
TEST(Windows1252Test, Utf16AsUtf8) {
    EXPECT_EQ(Utf16ToUtf8(u"A\u00E9\u20AC\U0001F600"), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD83D), u'b', char16_t(0xDE00)}), "a?b?");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D)}), "?");
}

}  // namespace
}  // namespace navo

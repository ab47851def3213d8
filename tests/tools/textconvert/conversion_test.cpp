/*
 * Runs the file converter on small inputs and compares the output bytes, the character counts and
 * the encoding error flag. One parameterized test does the work: it writes the input into a
 * temporary folder, converts it and checks the result. Two tables supply the cases, one for
 * encodings and one for line ends. Malformed text still counts as a completed conversion; it sets
 * at most the flag.
 */
#include "convert_file.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

namespace perin::test {
namespace {

using E = TextEncoding;
using R = LineEndRule;

// Builds byte strings that a literal cannot express well, since a zero byte would be taken as the
// end of a plain literal. The cast is needed because values above 127 would be a narrowing
// conversion in a braced list of char.
Bytes B(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int v : values)
        bytes.push_back(static_cast<char>(v));
    return bytes;
}

// One conversion with its expected outcome. The counts are in characters, not bytes: a line feed
// turned into CR LF in UCS-2 counts 1 in and 2 out, though 4 bytes are written. A character cut
// off at the end of the input is neither written nor counted.
struct Case {
    const char* name;
    E in;
    E out;
    R rule;
    Bytes input;
    Bytes expected;
    std::int64_t charsIn;
    std::int64_t charsOut;
    // Set just for malformed UTF-8 that is still converted. The bytes C3 41 merge into (3 << 6) |
    // 1 = C1 and raise the flag, whereas an overlong form such as C1 81, read as 41, does not.
    bool encodingError = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Failures then print the case name instead of a dump of the fields.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ConversionTest : public testing::TestWithParam<Case> {};

TEST_P(ConversionTest, WritesExpectedBytesAndCounts)
{
    const Case& c = GetParam();
    TempFolder folder;
    const std::string in = folder / "in.txt";
    const std::string out = folder / "out.txt";
    WriteBytes(in, c.input);
    // The old text is 30 bytes, longer than the output of any case, so a file that was overwritten
    // without being truncated would fail the comparison.
    WriteBytes(out, "an older file that is replaced");

    const ConversionResult result = ConvertFile({in, out, {c.in, c.out, c.rule}});

    EXPECT_EQ(result.Outcome, ConversionOutcome::Completed);
    EXPECT_EQ(result.MessageText, "");
    // Narrower encodings keep the low bits of a character. The four UTF-8 bytes F0 9F 98 80 decode
    // to 1F600, which UCS-2 stores as F600, low byte first: 00 F6. The line-end rules work on
    // decoded characters, so a pair is found in UCS-2 input as well.
    EXPECT_EQ(ReadBytes(out), c.expected);
    // Both counts are needed, because a line-end rule makes them differ: CR CR LF reads as 3
    // characters and is written as 2, the first CR being kept.
    EXPECT_EQ(result.CharsIn, c.charsIn);
    EXPECT_EQ(result.CharsOut, c.charsOut);
    EXPECT_EQ(result.EncodingError, c.encodingError);
}

// Encodings: every pair, the unit rules and the UTF-8 forms.
INSTANTIATE_TEST_SUITE_P(Encodings, ConversionTest, testing::Values(
    Case{"EmptyFile", E::UTF8, E::UCS4, R::NONE, "", "", 0, 0},
    Case{"AnsiToUtf8", E::ANSI, E::UTF8, R::NONE, B({0xE9, 'a'}), B({0xC3, 0xA9, 'a'}), 2, 2},
    Case{"AnsiToUcs2", E::ANSI, E::UCS2, R::NONE, B({0xE9}), B({0xE9, 0}), 1, 1},
    Case{"AnsiToUcs4", E::ANSI, E::UCS4, R::NONE, B({0xFF}), B({0xFF, 0, 0, 0}), 1, 1},
    Case{"AnsiToAnsi", E::ANSI, E::ANSI, R::NONE, B({0, 0x80, 0xFF}), B({0, 0x80, 0xFF}), 3, 3},
    Case{"Utf8ToAnsiKeepsLowByte", E::UTF8, E::ANSI, R::NONE,
         B({0xC3, 0xA9, 0xC3, 0xBC, 0xE2, 0x82, 0xAC}), B({0xE9, 0xFC, 0xAC}), 3, 3},
    Case{"Utf8ToUcs2KeepsLow16Bits", E::UTF8, E::UCS2, R::NONE, B({0xF0, 0x9F, 0x98, 0x80}), B({0x00, 0xF6}), 1, 1},
    Case{"Utf8ToUcs4", E::UTF8, E::UCS4, R::NONE, B({0xF0, 0x9F, 0x98, 0x80}), B({0x00, 0xF6, 0x01, 0x00}), 1, 1},
    Case{"Utf8ToUtf8", E::UTF8, E::UTF8, R::NONE, B({'x', 0xE2, 0x82, 0xAC}), B({'x', 0xE2, 0x82, 0xAC}), 2, 2},
    Case{"Ucs2ToUtf8LeavesSurrogatesApart", E::UCS2, E::UTF8, R::NONE,
         B({0x3D, 0xD8, 0x00, 0xDE}), B({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), 2, 2},
    Case{"Ucs2ToUcs4", E::UCS2, E::UCS4, R::NONE, B({0xFF, 0xFE}), B({0xFF, 0xFE, 0, 0}), 1, 1},
    Case{"Ucs2ToAnsi", E::UCS2, E::ANSI, R::NONE, B({0xAC, 0x20}), B({0xAC}), 1, 1},
    Case{"Ucs2OddLengthDropsLastByte", E::UCS2, E::UCS2, R::NONE, B({'A', 0, 'B'}), B({'A', 0}), 1, 1},
    Case{"Ucs4ToUcs2", E::UCS4, E::UCS2, R::NONE, B({0x78, 0x56, 0x34, 0x12}), B({0x78, 0x56}), 1, 1},
    Case{"Ucs4ToAnsi", E::UCS4, E::ANSI, R::NONE, B({0xE9, 0x01, 0, 0}), B({0xE9}), 1, 1},
    Case{"Ucs4ShortTailDropped", E::UCS4, E::UCS4, R::NONE, B({'A', 0, 0, 0, 'B', 0, 0}), B({'A', 0, 0, 0}), 1, 1},
    Case{"Ucs4NegativeToUtf8KeepsSevenBits", E::UCS4, E::UTF8, R::NONE, B({0xFF, 0xFF, 0xFF, 0xFF}), B({0x7F}), 1, 1},
    Case{"Ucs4ToUtf8FourToSixBytes", E::UCS4, E::UTF8, R::NONE,
         B({0xFF, 0xFF, 0x1F, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x04, 0xFF, 0xFF, 0xFF, 0x7F}),
         B({0xF7, 0xBF, 0xBF, 0xBF, 0xF8, 0x88, 0x80, 0x80, 0x80, 0xFC, 0x84, 0x80, 0x80, 0x80, 0x80,
            0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}),
         4, 4},
    Case{"Utf8FiveAndSixBytesToUcs4", E::UTF8, E::UCS4, R::NONE,
         B({0xF8, 0x88, 0x80, 0x80, 0x80, 0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}),
         B({0x00, 0x00, 0x20, 0x00, 0xFF, 0xFF, 0xFF, 0x7F}), 2, 2},
    Case{"Utf8OverlongAccepted", E::UTF8, E::ANSI, R::NONE, B({0xC1, 0x81}), B({'A'}), 1, 1},
    Case{"Utf8ByteOrderMarkIsACharacter", E::UTF8, E::UCS2, R::NONE, B({0xEF, 0xBB, 0xBF}), B({0xFF, 0xFE}), 1, 1},
    Case{"Utf8ByteOrderMarkToAnsi", E::UTF8, E::ANSI, R::NONE, B({0xEF, 0xBB, 0xBF}), B({0xFF}), 1, 1},
    Case{"Utf8CutShortAtEndIsDropped", E::UTF8, E::UCS2, R::NONE, B({'a', 0xE2, 0x82}), B({'a', 0}), 1, 1},
    Case{"Utf8BadContinuationIsMerged", E::UTF8, E::UCS2, R::NONE, B({0xC3, 0x41}), B({0xC1, 0x00}), 1, 1, true},
    Case{"Utf8BadLeadStandsForItself", E::UTF8, E::UCS2, R::NONE,
         B({0x80, 'a', 0xFE, 0xFF}), B({0x80, 0, 'a', 0, 0xFE, 0, 0xFF, 0}), 4, 4, true}));

// Line ends: the three rules, also with multi-byte output.
INSTANTIATE_TEST_SUITE_P(LineEnds, ConversionTest, testing::Values(
    Case{"NoneKeepsEverything", E::ANSI, E::ANSI, R::NONE, "a\r\nb\rc\n", "a\r\nb\rc\n", 7, 7},
    Case{"LfToCrLf", E::ANSI, E::ANSI, R::LFtoCRLF, "a\nb", "a\r\nb", 3, 4},
    Case{"LfToCrLfDoublesCrOfPair", E::ANSI, E::ANSI, R::LFtoCRLF, "\r\n\n", "\r\r\n\r\n", 3, 5},
    Case{"LfToCrLfUcs2", E::ANSI, E::UCS2, R::LFtoCRLF, "\n", B({0x0D, 0, 0x0A, 0}), 1, 2},
    Case{"LfToCrLfUcs4", E::UTF8, E::UCS4, R::LFtoCRLF, "\n", B({0x0D, 0, 0, 0, 0x0A, 0, 0, 0}), 1, 2},
    Case{"CrLfToLf", E::ANSI, E::ANSI, R::CRLFtoLF, "\r\n", "\n", 2, 1},
    Case{"CrLfToLfKeepsLoneCr", E::ANSI, E::ANSI, R::CRLFtoLF, "\rx", "\rx", 2, 2},
    Case{"CrLfToLfCrBeforePair", E::ANSI, E::ANSI, R::CRLFtoLF, "\r\r\n", "\r\n", 3, 2},
    Case{"CrLfToLfTwoLoneCrs", E::ANSI, E::ANSI, R::CRLFtoLF, "\r\rx", "\r\rx", 3, 3},
    Case{"CrLfToLfCrAtEnd", E::ANSI, E::ANSI, R::CRLFtoLF, "a\r", "a\r", 2, 2},
    Case{"CrLfToLfLeavesLf", E::ANSI, E::ANSI, R::CRLFtoLF, "a\nb\r\n", "a\nb\n", 5, 4},
    Case{"CrLfToLfUtf8Output", E::ANSI, E::UTF8, R::CRLFtoLF, B({0x0D, 0xE9}), B({0x0D, 0xC3, 0xA9}), 2, 2},
    Case{"CrLfToLfUcs2Input", E::UCS2, E::ANSI, R::CRLFtoLF, B({0x0D, 0, 0x0A, 0, 0x0D, 0, 'x', 0}), "\n\rx", 4, 3}));

}  // namespace
}  // namespace perin::test

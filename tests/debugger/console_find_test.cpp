// The memory search: specs into pattern and mask bytes, the dfc listing, find and its
// continuation, and an empty criterion that matches only inside its range.

#include "console_fixture.h"
#include "debugger/memory_search.h"

namespace navo::testing {
namespace {

struct SpecCase {
    const char* Spec;
    SpecKind Kind;
    uint8_t Value, Mask;
};

TEST(MemorySearch, SpecsGivePatternAndMaskBytes) {
    const SpecCase cases[] = {
        {"0x?4", SpecHexByte, 0x04, 0x0F}, {"0x?", SpecHexByte, 0x00, 0xF0},  {"1Fh", SpecHexByte, 0x1F, 0xFF},
        {"0x", SpecHexByte, 0x00, 0x00},   {"h", SpecHexByte, 0x00, 0x00},    {"ah", SpecHexByte, 0x0A, 0xFF},
        {"0X2?", SpecHexByte, 0x20, 0xF0}, {"0b11??0000", SpecBinByte, 0xC0, 0xCF}, {"101b", SpecBinByte, 0x05, 0xFF},
        {"0b", SpecBinByte, 0x00, 0xFF},   {"b", SpecBinByte, 0x00, 0xFF},
    };
    for (const SpecCase& c : cases) {
        EXPECT_EQ(ParseSearchNumber(c.Spec), c.Kind) << c.Spec;
        const bool hex = c.Kind == SpecHexByte;
        EXPECT_EQ(hex ? HexPatternValue(c.Spec) : BinPatternValue(c.Spec), c.Value) << c.Spec;
        EXPECT_EQ(hex ? HexPatternMask(c.Spec) : BinPatternMask(c.Spec), c.Mask) << c.Spec;
    }
    for (const char* malformed : {"which", "0x123", "0xg", "1234h", "0b111111111", "ab", "0b2"})
        EXPECT_EQ(ParseSearchNumber(malformed), SpecMalformed) << malformed;
    for (const char* text : {"10", "Te?t", "x", "hello"}) EXPECT_EQ(ParseSearchNumber(text), SpecString) << text;
}

TEST_F(ConsoleTest, DfcDefinesAndListsCriteria) {
    EXPECT_EQ(Answer("dfc 4 0x?4 0b11??0000 Te?t 0x20 it"),
              "FC#=4 Size=9   0x?4 0b11??0000 Te?t 0x20 it" + std::string(14, ' ') +
                  "\r\n 04 C0 54 65 00 74 20 69 74\r\n 0F CF FF FF 00 FF FF FF FF\r\n");
    EXPECT_EQ(Answer("dfc 1 which"), "FC#=1 Size=0   which(Err)" + std::string(18, ' ') + "\r\n");
    EXPECT_EQ(Answer("dfc 2 10"), "FC#=2 Size=2   10" + std::string(18, ' ') + "\r\n 31 30\r\n FF FF\r\n");
    EXPECT_EQ(Answer("DefineFindCriteria 2").substr(0, 17), "FC#=2 Size=2   10");
    const std::string all = Answer("dfc");
    EXPECT_EQ(all.substr(0, 13), "FC#=0 Size=0 ");
    EXPECT_NE(all.find("FC#=F Size=0 "), std::string::npos);

    // Past 255 bytes the rest is dropped.
    std::string line = "dfc 3";
    for (int i = 0; i < 18; ++i) line += " " + std::string(19, static_cast<char>('a' + i)) + "z";
    Answer(line);
    EXPECT_EQ(console.FindCriteria[3].Size, 255);
    EXPECT_EQ(console.FindCriteria[3].SpecText[14], std::string(19, 'm') + "z");  // the 13th spec reaches byte 255
    EXPECT_EQ(console.FindCriteria[3].SpecText[15], "");

    const FindCriterion before = console.FindCriteria[2];
    EXPECT_EQ(Answer("dfc 10"), " usage DefineFindCriteria[ FCnum][ AmbiguousSpec[ AmbiguousSpec]...]\r\n - Bad FCnum");
    EXPECT_EQ(Answer("dfc 10 0x00"), "usage DefineFindCriteria[ FCnum][ AmbiguousSpec[ AmbiguousSpec]...]\r\n - Bad FCnum");
    std::string tooMany = "dfc 2";
    for (int i = 0; i < 19; ++i) tooMany += " x";
    EXPECT_EQ(Answer(tooMany), "usage DefineFindCriteria[ FCnum][ AmbiguousSpec[ AmbiguousSpec]...]\r\n- (MAX specs=18)");
    EXPECT_EQ(console.FindCriteria[2].SpecText, before.SpecText);
    EXPECT_EQ(console.FindCriteria[2].Size, 2);
}

TEST_F(ConsoleTest, FindSearchesARangeAndGoesOnAfterEachHit) {
    Poke(0x120, {0x14, 0xD0, 'T', 'e', 'x', 't', 0x20, 'i', 't'});
    Poke(0x150, {0x24, 0xF0, 'T', 'e', 's', 't', 0x20, 'i', 't'});
    Answer("dfc 4 0x?4 0b11??0000 Te?t 0x20 it");
    EXPECT_EQ(Answer("find 100 200 4"), "\r\nFound at 0120/0\r\n");
    EXPECT_EQ(Answer("f"), "Found at 0150/0\r\n");
    EXPECT_EQ(Answer("f"), "\r\nNot Found 0151/0-0200\r\n");
    EXPECT_EQ(Answer("f"), "\r\nNo Previous Find\r\n");
    // The criterion number may be left out: the last one is used.
    EXPECT_EQ(Answer("f 121 200"), "\r\nFound at 0150/0\r\n");
    // A hit must lie wholly inside the range.
    EXPECT_EQ(Answer("f 121 157"), "\r\nNot Found 0121/0-0157\r\n");
    EXPECT_EQ(Answer("f 200 100 0"), "\r\nNot Found 0200/0-0100\r\n");
    Poke(0x10, {0x34, 0xC0, 'T', 'e', 'x', 't', ' ', 'i', 't'}, 2);
    EXPECT_EQ(Answer("f 0/2 ffff 4"), "\r\nFound at 0010/2\r\n");
    EXPECT_EQ(console.FindBank, 2);

    EXPECT_EQ(Answer("f 100"), " usage Find[ <startaddr> <endaddr>[ <criteria>]\r\n\r\n");
    EXPECT_EQ(Answer("f 100/g 200 10"), " usage Find[ <startaddr> <endaddr>[ <criteria>]\r\n - Bad Criteria Number - Bad Bank\r\n");
}

TEST_F(ConsoleTest, AnEmptyCriterionMatchesOnlyInsideItsRange) {
    EXPECT_EQ(Answer("f 100 101 5"), "\r\nFound at 0100/0\r\n");
    EXPECT_EQ(Answer("f"), "Found at 0101/0\r\n");
    EXPECT_EQ(Answer("f"), "\r\nNot Found 0102/0-0101\r\n");
    EXPECT_EQ(Answer("f FFFF FFFF 5"), "\r\nFound at FFFF/0\r\n");
    EXPECT_EQ(Answer("f"), "\r\nNot Found 10000/0-FFFF\r\n");
}

}  // namespace
}  // namespace navo::testing

#include "core/util/text_filters.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace navo {
namespace {

TEST(TextFilters, CharacterFilters) {
    EXPECT_EQ(RemoveChars("a.b:c\\d", ".:\\"), "abcd");
    EXPECT_EQ(RemoveChars("abc", ""), "abc");
    EXPECT_EQ(CleanAlphaNum("a-b_9"), "AB9");
    EXPECT_EQ(CleanAlphaNum("Zz\xE9{"), "ZZ");  // ASCII letters only
    EXPECT_EQ(FilterAlnumUpper("a-b_9"), "ab9");
    EXPECT_EQ(FilterAlnumUpper("@[`{"), "");  // neighbours of the letter ranges
    EXPECT_EQ(FilterHexDigits("0x1g"), "01");
    EXPECT_EQ(FilterHexDigits("aFgG9"), "aF9");
    EXPECT_EQ(TabsToSpaces("\ta\t\tb"), " a  b");
}

TEST(TextFilters, StripLeadingChar) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"00012", "12"}, {"000", "0"}, {"0", "0"}, {"", ""}, {" 007", "007"},
        {"00 7", "7"},   {"10", "10"}, {"0 ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StripLeadingZeros(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(StripLeadingChar("***x*", '*'), "x*");
    EXPECT_EQ(StripLeadingChar("**", '*'), "*");
}

TEST(TextFilters, CollapseSpaces) {
    EXPECT_EQ(CollapseSpaces("  A   B "), "A B");
    EXPECT_EQ(CollapseSpaces("   "), "");
    EXPECT_EQ(CollapseSpaces("A\t B"), "A\t B");
}

TEST(TextFilters, CountChar) {
    EXPECT_EQ(CountChar("a,b,,c", ","), 3);
    EXPECT_EQ(CountChar("a,b", ",x"), 1);
    EXPECT_EQ(CountChar("a,b", ""), 0);
}

std::vector<std::string> ReadAllLines(const std::string& bytes) {
    std::istringstream in(bytes);
    std::vector<std::string> lines;
    std::string line;
    while (!in.eof()) {
        ReadTextLine(in, line);
        lines.push_back(line);
    }
    return lines;
}

TEST(TextFilters, ReadTextLineEndsLinesAtCrLfOrBoth) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(ReadAllLines("A\r\nB\nC"), (Lines{"A", "B", "C"}));
    EXPECT_EQ(ReadAllLines("A\r\n"), (Lines{"A"}));
    EXPECT_EQ(ReadAllLines("A\n\nB"), (Lines{"A", "", "B"}));
    // A lone CR is a line end of its own; the next line keeps its first character.
    EXPECT_EQ(ReadAllLines("A\rB\rC"), (Lines{"A", "B", "C"}));
    EXPECT_EQ(ReadAllLines("A\r\rB"), (Lines{"A", "", "B"}));
}

TEST(TextFilters, ReadTextLineAtEndGivesEmptyLine) {
    std::istringstream in("X");
    std::string line = "old";
    ReadTextLine(in, line);
    EXPECT_EQ(line, "X");
    EXPECT_TRUE(in.eof());
    ReadTextLine(in, line);
    EXPECT_EQ(line, "");
}

}  // namespace
}  // namespace navo

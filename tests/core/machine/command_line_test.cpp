// The command line: its words, the plain-name test, and the profile chosen by the first
// word.

#include <gtest/gtest.h>

#include "core/command_line.h"

namespace navo {
namespace {

// Compares literal command lines with the results expected for them: the words split off up to a
// limit, the plain-name verdict, and the profile name; the tests share no state.
TEST(CommandLine, WordsAreSeparatedByBlanksAndTabs) {
    EXPECT_EQ(GetCommandArgs("  one\ttwo   three  ", 5), (std::vector<std::string>{"one", "two", "three"}));
    // The count is an upper limit. With 1, only "one" comes back, and the rest of the line is
    // dropped, not joined to the last word.
    EXPECT_EQ(GetCommandArgs("one two three", 1), (std::vector<std::string>{"one"}));
    EXPECT_EQ(GetCommandArgs("one two three", 2), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(GetCommandArgs("", 1).empty());
    EXPECT_TRUE(GetCommandArgs(" \t ", 1).empty());
}

TEST(CommandLine, PlainNames) {
    struct Case {
        const char* Text;
        bool Plain;
    };
    const Case cases[] = {
        {"test-1", true},  {"Lab", true},          {"", false},           {"file.txt", false},
        {"C:", false},     {"dir\\file", false},   {"/home/u/x", false},  {"a/b", false},
        {"x.", false},     {"weird name", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlainName(c.Text), c.Plain) << '"' << c.Text << '"';
}

TEST(CommandLine, ProfileFromTheFirstWord) {
    struct Case {
        const char* Line;
        const char* Profile;
    };
    // The name is the first word in upper case without "-" and "_", so "lab_2" gives "LAB2" and
    // "---" leaves nothing. A dot, colon or slash in the word gives an empty name.
    const Case cases[] = {
        {"test-1 more words", "TEST1"},
        {"  lab_2  ", "LAB2"},
        {"Alpha\tbeta", "ALPHA"},
        {"C:\\Emu\\disk.img", ""},
        {"boot.dsk", ""},
        {"/home/user/profile", ""},
        {"", ""},
        {"---", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ProfileNameFromCommandLine(c.Line), c.Profile) << '"' << c.Line << '"';
}

}  // namespace
}  // namespace navo

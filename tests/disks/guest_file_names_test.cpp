// Guest names of dropped files: the path helpers, the CP/M and ISIS names with their
// corrections, and the prompts that ask for a valid name, with a scripted prompter.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "disks/guest_file_names.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

using testing::FakePlatform;

TEST(GuestFileNamesTest, PathHelpersSplitHostPathsAtSlashAndTypedNamesAtTheFirstColon) {
    struct Case {
        const char* path;
        const char* name;
        const char* base;
        const char* extension;
        const char* prefix;
    };
    const Case cases[] = {
        {"/home/me/read me.txt", "read me.txt", "read me", "txt", ""},
        {"/home/me/archive.tar.gz", "archive.tar.gz", "archive.tar", "gz", ""},
        {"/home/me.d/readme", "readme", "readme", "", ""},  // a dot in the folder is no extension
        {"/home/me/.profile", ".profile", ".profile", "", ""},
        {"5:GAME.COM", "GAME.COM", "GAME", "COM", "05"},
        {"16:GAME.COM", "GAME.COM", "GAME", "COM", "16"},
        {"A:GAME.COM", "GAME.COM", "GAME", "COM", ""},
        {"123:X", "X", "X", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileNamePart(c.path), c.name);
        EXPECT_EQ(GetFileBaseName(c.path), c.base);
        EXPECT_EQ(GetFileExtension(c.path), c.extension);
        EXPECT_EQ(GetUserNumberPrefix(c.path), c.prefix);
    }
}

// One host file through the prompts: the answers typed, the name that results and the
// number of prompts shown.
struct NamingCase {
    int16_t style;
    const char* path;
    std::deque<std::string> answers;
    const char* result;
    std::size_t prompts;
    const char* firstSuggestion;  // "" when no prompt
};

TEST(GuestFileNamesTest, NamingTableWithScriptedAnswers) {
    const NamingCase cases[] = {
        {kDropForCpm2, "/d/readme", {}, "00:README  .   ", 0, ""},
        {kDropForCpm2, "/d/read me.txt", {}, "", 1, "00:README  .TXT"},
        {kDropForCpm2, "/d/read me.txt", {"00:README  .TXT"}, "00:README  .TXT", 1, "00:README  .TXT"},
        {kDropForCpm1, "/d/verylongname.text", {"00:VERYLONG.TEX"}, "00:VERYLONG.TEX", 1, "00:VERYLONG.TEX"},
        {kDropForCpm3, "/d/bad_name.com", {"5:GAME.COM"}, "05:GAME    .COM", 1, "00:BADNAME .COM"},
        {kDropForCpm2, "/d/bad_name.com", {"16:GAME.COM"}, "00:GAME    .COM", 1, "00:BADNAME .COM"},
        // A typed name that is still wrong is asked about again.
        {kDropForCpm2, "/d/x y", {"a b", "AB"}, "00:AB      .   ", 2, "00:XY      .   "},
        {kDropForCpm2, "/d/game.com", {}, "00:GAME    .COM", 0, ""},
        // A byte outside 21h to 7Eh (here the two bytes of a UTF-8 letter) is filtered.
        {kDropForCpm2, "/d/caf\xc3\xa9.txt", {}, "", 1, "00:CAF     .TXT"},
        {kDropForIsis, "/d/PROG.BIN", {}, "PROG  .BIN", 0, ""},
        {kDropForIsis, "/d/prog.bin", {"PROG.BIN"}, "PROG  .BIN", 1, "PROG  .BIN"},
        {kDropForIsis, "/d/program1.bin", {"PROGRA.BIN"}, "PROGRA.BIN", 1, "PROGRA.BIN"},
        {kDropForIsis, "/d/a.text", {}, "", 1, "A     .TEX"},
        {kDropForGeneric, "/d/any name.whatever", {}, "any name.whatever", 0, ""},
    };
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " style " + std::to_string(c.style));
        FakePlatform host;
        host.InputAnswers = c.answers;
        GuestNaming naming(host);
        naming.DropFor = c.style;
        EXPECT_EQ(naming.GetValidCPMName(c.path), c.result);
        ASSERT_EQ(host.Prompts.size(), c.prompts);
        if (c.prompts == 0) continue;
        const std::string style(naming.DropStyleName());
        EXPECT_EQ(host.Prompts[0].Title, "Invalid " + style + " Name");
        EXPECT_EQ(host.Prompts[0].Text, "Bad Name - " + GetFileNamePart(c.path) + "\r\nSuggested Name is " +
                                            c.firstSuggestion + "\r\n\r\nInput New Valid " + style +
                                            " Name or click Cancel to skip..");
    }
}

TEST(GuestFileNamesTest, UserNumberComesFromTheListWithoutAPrefix) {
    FakePlatform host;
    GuestNaming naming(host);
    naming.DropFor = kDropForCpm2;
    std::string result;
    naming.UserNumber = 12;
    EXPECT_TRUE(naming.MakeCPMName(result, "GAME.COM"));
    EXPECT_EQ(result, "12:GAME    .COM");
    EXPECT_TRUE(naming.MakeCPMName(result, "3:GAME.COM"));
    EXPECT_EQ(result, "03:GAME    .COM");
    naming.UserNumber = -1;  // nothing selected
    EXPECT_TRUE(naming.MakeCPMName(result, "GAME.COM"));
    EXPECT_EQ(result, "00:GAME    .COM");

    // The Generic style builds nothing and leaves the result alone.
    naming.DropFor = kDropForGeneric;
    result = "kept";
    EXPECT_FALSE(naming.MakeCPMName(result, "GAME.COM"));
    EXPECT_EQ(result, "kept");
}

}  // namespace
}  // namespace navo

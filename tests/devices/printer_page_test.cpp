// The compact printer page: runs of one format join and split as characters come and go,
// the last character goes as a whole (a line end, a surrogate pair), the copy's mark
// falls to every change before it, and the pieces handed to the writers hold the page.

#include "devices/printer_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace navo::testing {
namespace {

// Three formats, named by a letter.
PrinterCharFormat Format(char name) {
    PrinterCharFormat f;
    f.Font = name == 'c' ? "Courier" : "Arial";
    f.Bold = name == 'b';
    return f;
}

char NameOf(const PrinterCharFormat& f) { return f.Bold ? 'b' : f.Font == "Courier" ? 'c' : 'a'; }

// The page's text ("|" for a line end) and the name of each character's format.
std::pair<std::string, std::string> Describe(const PrinterPage& page) {
    std::string text, formats;
    for (std::size_t i = 0; i < page.Size(); ++i) {
        const char16_t c = page.At(i);
        text.push_back(c == PrinterPage::kLineEnd ? '|' : c < 0x80 ? static_cast<char>(c) : '~');
        formats.push_back(NameOf(page.FormatAt(i)));
    }
    return {text, formats};
}

// "AB:a|C:b": the text in runs of the named formats ("|" a line end).
PrinterPage Page(const std::string& runs) {
    PrinterPage page;
    for (std::size_t at = 0; at < runs.size();) {
        const std::size_t colon = runs.find(':', at);
        for (char c : runs.substr(at, colon - at))
            page.Append(c == '|' ? PrinterPage::kLineEnd : static_cast<char16_t>(c), Format(runs[colon + 1]));
        at = colon + 3;
    }
    return page;
}

TEST(PrinterPage, RunsJoinAndSplitAsTheTextChanges) {
    struct Case {
        const char* name;
        std::string start;
        std::function<void(PrinterPage&)> change;
        std::string text, formats;
        std::size_t runs;
    };
    const Case cases[] = {
        {"appends in one format share a run", "AB:a C:a D:b E:a", [](PrinterPage&) {}, "ABCDE", "aaaba", 3},
        {"a backspace empties the last run; the next character joins the one before", "AB:a C:b",
         [](PrinterPage& p) {
             p.RemoveLast();
             p.Append(u'D', Format('a'));
         },
         "ABD", "aaa", 1},
        {"a backspace takes a line end", "A|:a", [](PrinterPage& p) { p.RemoveLast(); }, "A", "a", 1},
        {"a backspace takes a surrogate pair whole", "A:a",
         [](PrinterPage& p) {
             p.Append(u"\xD83D\xDE00", Format('b'));
             p.RemoveLast();
         },
         "A", "a", 1},
        {"a backspace on an empty page does nothing", "", [](PrinterPage& p) { EXPECT_FALSE(p.RemoveLast()); }, "", "",
         0},
        {"erasing a run joins its neighbours", "AA:a B:b AA:a", [](PrinterPage& p) { p.Erase(2, 1); }, "AAAA", "aaaa",
         1},
        {"erasing over runs keeps their outer ends", "AAA:a BBB:b CCC:c", [](PrinterPage& p) { p.Erase(1, 7); }, "AC",
         "ac", 2},
        {"erasing past the end stops there", "AB:a C:b", [](PrinterPage& p) { p.Erase(1, 99); }, "A", "a", 1},
        {"a replacement inside a run splits it", "AAAA:a", [](PrinterPage& p) { p.Replace(2, 0, Page("X:b")); },
         "AAXAA", "aabaa", 3},
        {"a replacement in the format around it joins both sides", "AA:a BB:b AA:a",
         [](PrinterPage& p) { p.Replace(2, 2, Page("YY:a")); }, "AAYYAA", "aaaaaa", 1},
        {"a replacement of several runs at a boundary", "AB:a C:b",
         [](PrinterPage& p) { p.Replace(2, 0, Page("X:b Y|:c")); }, "ABXY|C", "aabccb", 4},
        {"a replacement past the end appends", "A:a", [](PrinterPage& p) { p.Replace(9, 3, Page("Z:a")); }, "AZ", "aa",
         1},
        {"an empty replacement only erases", "ABC:a D:b", [](PrinterPage& p) { p.Replace(1, 2, PrinterPage()); },
         "AD", "ab", 2},
        {"clearing drops every run", "AB:a C:b",
         [](PrinterPage& p) {
             p.Clear();
             p.Append(u'E', Format('c'));
         },
         "E", "c", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterPage page = Page(c.start);
        c.change(page);
        EXPECT_EQ(Describe(page), std::make_pair(c.text, c.formats));
        EXPECT_EQ(page.RunCount(), c.runs);
    }
}

// The mark of what a copy holds falls to the first character a change touches, and only
// the copy raises it.
TEST(PrinterPage, TheCopiedMarkFallsToEachChangeBeforeIt) {
    struct Step {
        const char* name;
        std::function<void(PrinterPage&)> change;
        std::size_t copied;
    };
    const Step steps[] = {
        {"appending leaves it", [](PrinterPage& p) { p.Append(u"tail", Format('a')); }, 6},
        {"the copy catches up", [](PrinterPage& p) { p.SetCopied(p.Size()); }, 10},
        {"a backspace", [](PrinterPage& p) { p.RemoveLast(); }, 9},
        {"a replacement", [](PrinterPage& p) { p.Replace(4, 1, Page("Q:b")); }, 4},
        {"an erasure", [](PrinterPage& p) { p.Erase(1, 1); }, 1},
        {"a mark past the end stops at the end", [](PrinterPage& p) { p.SetCopied(99); }, 8},
        {"clearing", [](PrinterPage& p) { p.Clear(); }, 0},
    };
    PrinterPage page = Page("ABC|EF:a");
    page.SetCopied(6);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change(page);
        EXPECT_EQ(page.Copied(), s.copied);
    }
}

// Pieces from the middle of a run, never longer than the limit, together the page's end.
TEST(PrinterPage, PiecesHoldThePageFromWhereTheyStart) {
    PrinterPage page;
    std::u16string expected;
    for (std::size_t i = 0; i < 2 * PrinterPage::kPieceUnits + 10; ++i) {
        const auto c = static_cast<char16_t>(u'a' + i % 26);
        page.Append(c, Format('a'));
        expected.push_back(c);
    }
    page.Append(u"\xD83D\xDE00|", Format('b'));
    expected += u"\xD83D\xDE00|";

    std::u16string got;
    std::string formats;
    std::size_t longest = 0;
    page.ForEachPiece(7, [&](std::u16string_view text, const PrinterCharFormat& f) {
        got += text;
        formats += NameOf(f);
        longest = std::max(longest, text.size());
    });
    EXPECT_TRUE(got == expected.substr(7));
    EXPECT_EQ(formats, "aaab");
    EXPECT_EQ(longest, PrinterPage::kPieceUnits);

    int calls = 0;
    page.ForEachPiece(page.Size(), [&](std::u16string_view, const PrinterCharFormat&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// A surrogate pair across the limit of a piece comes whole in the next one, so a writer that
// converts each piece on its own keeps the character.
TEST(PrinterPage, APieceNeverSplitsASurrogatePair) {
    PrinterPage page;
    page.Append(std::u16string(PrinterPage::kPieceUnits - 1, u'a'), Format('a'));
    page.Append(u"\xD83D\xDE00", Format('a'));
    std::vector<std::u16string> pieces;
    page.ForEachPiece(0, [&](std::u16string_view text, const PrinterCharFormat&) { pieces.emplace_back(text); });
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), PrinterPage::kPieceUnits - 1);
    EXPECT_TRUE(pieces[1] == u"\xD83D\xDE00");
}

}  // namespace
}  // namespace navo::testing

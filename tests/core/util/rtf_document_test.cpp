#include "core/util/rtf_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "testkit/run_program.h"

namespace navo {
namespace {

TEST(RtfDocument, EscapesText) {
    struct Case {
        const char* utf8;
        const char* rtf;
    };
    const Case cases[] = {
        {"a\\b{c}d", "a\\\\b\\{c\\}d"},
        {"x\ty", "x\\tab y"},
        {"1\r\n2\n3\r4", "1\\par\n2\\par\n3\\par\n4"},
        {"l\u2028m", "l\\line m"},
        {"\u00e9\u20ac", "\\'e9\\'80"},      // Latin-1 and a 80h-9Fh byte of the code page
        {"\x01\x7f", "\\'01\x7f"},           // controls are bytes too
        {"\u4e2d", "\\u20013?"},             // outside the code page
        {"\uff21", "\\u-223?"},              // above 32767: a signed 16-bit unit
        {"\U0001F600", "\\u-10179?\\u-8704?"},  // two UTF-16 units
        {"\xff", "\\u-3?"},                  // malformed UTF-8 becomes U+FFFD
    };
    for (const Case& c : cases) {
        std::string out;
        AppendRtfEscaped(out, c.utf8);
        EXPECT_EQ(out, c.rtf) << c.utf8;
    }
}

TEST(RtfDocument, TablesAndRuns) {
    RtfDocument doc({{1980, 2871}});
    EXPECT_EQ(doc.AddFont("Courier New", RtfFontFamily::Modern), 0);
    EXPECT_EQ(doc.AddFont("A{b}"), 1);
    EXPECT_EQ(doc.AddFont("Courier New", RtfFontFamily::Modern), 0);
    RtfCharFormat f;
    f.HalfPoints = 17;
    f.Colour = doc.AddColour({255, 0, 0});
    EXPECT_EQ(f.Colour, 1);
    EXPECT_EQ(doc.AddColour({0, 128, 128}), 2);
    EXPECT_EQ(doc.AddColour({255, 0, 0}), 1);
    doc.AppendText(f, "red ");
    doc.AppendText(f, "still ");
    f.Colour = 2;
    doc.AppendText(f, "teal");  // a colour change alone switches only the colour
    doc.EndParagraph();
    f.Bold = true;
    f.Font = 1;
    f.RaiseHalfPoints = -3;
    doc.AppendText(f, "B");
    f = RtfCharFormat{};
    f.Underline = f.Italic = f.Strike = true;
    f.RaiseHalfPoints = 6;
    doc.AppendText(f, "u");
    EXPECT_EQ(doc.Finish(),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}"
              "{\\f1\\fnil\\fcharset0 A\\{b\\};}}\n"
              "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue128;}\n"
              "\\pard\\tx1980\\tx2871 \\plain\\f0\\fs17\\cf1 red still \\cf2 teal\\par\n"
              "\\plain\\f1\\fs17\\b\\cf2\\dn3 B\\plain\\f0\\fs24\\i\\ul\\strike\\up6 u}\n");
}

TEST(RtfDocument, EmptyDocumentIsOneGroup) {
    const std::string rtf = RtfDocument().Finish();
    EXPECT_EQ(rtf, "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 ;}}\n{\\colortbl;}\n\\pard }\n");
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        if (i + 2 < rtf.size()) {
            EXPECT_GT(depth, 0) << "the file's group closes at " << i;
        }
    }
    EXPECT_EQ(depth, 0);
}

std::string Unrtf(const std::string& path) { return testing::RunTool({"unrtf", "--text", path}).Out; }

// unrtf reads the file back as the text that went in: braces, backslash, paragraphs and
// the code page's bytes.
TEST(RtfDocument, ReadsBackWithUnrtf) {
    RtfDocument doc;
    RtfCharFormat f;
    f.Font = doc.AddFont("Courier New", RtfFontFamily::Modern);
    f.Colour = doc.AddColour({128, 0, 128});
    doc.AppendText(f, "Braces {x} and \\ back\r\n");
    f.Bold = true;
    doc.AppendText(f, "caf\u00e9 \u00bb5");
    doc.EndParagraph();
    const std::string path = ::testing::TempDir() + "rtf_document_test.rtf";
    std::ofstream(path, std::ios::binary) << doc.Finish();
    const std::string text = Unrtf(path);
    std::remove(path.c_str());
    const std::size_t body = text.find("-----------------\n");
    ASSERT_NE(body, std::string::npos) << text;
    // unrtf writes the code page's characters as Latin-1 bytes.
    EXPECT_EQ(text.substr(body + 18), "Braces {x} and \\ back\ncaf\xe9 \xbb" "5\n");
}

}  // namespace
}  // namespace navo

#include "devices/printer_console.h"

#include <QProcess>
#include <filesystem>

#include "printer_fixture.h"

namespace navo::testing {
namespace {

TEST_F(PrinterTest, NewlineChoiceAndControlBytes) {
    struct Case {
        int newline;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {0, "ABC\r\n", "ABC\n"},
        {1, "ABC\r\n", "ABC\n"},
        {0, "A\rB", "A\nB"},
        {1, "A\rB", "AB"},
        {0, "AB\bC", "AC"},
        {0, "\b\bX", "X"},
        {0, std::string("A\0\x0c\x0b\x7f", 5) + "B", "AB"},
        {0, "\x1b" "AB", "B"},        // ESC with no entry drops the letter
        {0, "\x1b\x1b" "A", "A"},      // the second ESC is dropped
        {0, "A\tB", "A\tB"},
        {0, "\xe9\x80\x81", "\xc3\xa9\xe2\x82\xac\xc2\x81"},  // Windows-1252; 81h keeps its code
    };
    for (const Case& c : cases) {
        lpt.ClearPage();
        lpt.SetNewline(c.newline);
        Out(c.bytes);
        EXPECT_EQ(PageChars(), c.text) << c.bytes;
    }
}

TEST_F(PrinterTest, ControlMarkersAndSevenBits) {
    lpt.ShowControlCharacters = true;
    Out(std::string("\0\x01\x0d\x1b\x1f\x7f", 6));
    EXPECT_EQ(lpt.PageText(), "<NUL><^A><^M>\n<^[><^_><DEL>");
    lpt.ClearPage();
    lpt.InHex = true;
    Out(std::string("\0\x1f", 2));
    EXPECT_EQ(lpt.PageText(), "<00><1F>");
    lpt.ClearPage();
    lpt.InHex = false;
    Out("AB\b");  // the marker of BS first, then BS takes its closing bracket
    EXPECT_EQ(lpt.PageText(), "AB<^H");

    lpt.ClearPage();
    lpt.ShowControlCharacters = true;
    lpt.Line.SetASCII(true);
    Out("A\x8d" "B\xc1");  // 8Dh has no marker, then acts as CR
    EXPECT_EQ(lpt.PageText(), "A\nBA");
}

TEST_F(PrinterTest, EscColoursFollowThePalette) {
    Out("\x1b" "1X\x1b" "7Y\x1bH\x1b" "3Z\x1b" "0K\x1bHG");
    EXPECT_EQ(lpt.PageText(), "XYZKG");
    EXPECT_EQ(ColourAt(0), (PrinterRgb{0, 0, 143}));
    EXPECT_EQ(ColourAt(1), (PrinterRgb{255, 255, 255}));
    EXPECT_EQ(ColourAt(2), (PrinterRgb{0, 240, 240}));
    EXPECT_EQ(ColourAt(3), (PrinterRgb{0, 0, 0}));        // colour 0 is black even when bright
    EXPECT_EQ(ColourAt(4), (PrinterRgb{128, 128, 128}));  // bright on again after colour 0: grey
}

TEST_F(PrinterTest, PitchRaiseAndAttributes) {
    Out("\x1b\x13" "A\x1b\x0e" "2\x1b\x11" "3\x1b\x0f\x1b\x12\x1b\x02\x1b\x05\x1b\x0b\x1b\x08" "B\x1b\x14" "C\x1b\x15" "D");
    EXPECT_EQ(lpt.PageText(), "A23BCD");
    EXPECT_DOUBLE_EQ(FormatAt(0).Size, 12);
    EXPECT_EQ(FormatAt(0).RaiseTwips, 0);
    EXPECT_EQ(FormatAt(1).RaiseTwips, 50);
    EXPECT_EQ(FormatAt(2).RaiseTwips, 0);  // both on: no offset
    const PrinterCharFormat& b = FormatAt(3);
    EXPECT_TRUE(b.Bold && b.Underline && b.Italic && b.Strikeout);
    EXPECT_DOUBLE_EQ(FormatAt(4).Size, 10);
    EXPECT_DOUBLE_EQ(FormatAt(5).Size, 8);
}

TEST_F(PrinterTest, JobsSwitchBetweenJobAndWindowFonts) {
    PrinterFont font;
    font.Name = "Window Face";
    font.Size = 9;
    font.Italic = true;
    font.Color = {0, 143, 0};
    lpt.SetWindowFont(font);
    lpt.JobFontName = "Job Face";
    Out("\x1b\x02" "a\x1b\x19" "b\x1b\x1c" "c");
    const PrinterCharFormat &a = FormatAt(0), &b = FormatAt(1), &c = FormatAt(2);
    EXPECT_TRUE(a.Italic && a.Bold);
    EXPECT_EQ(b.Font, "Job Face");
    EXPECT_DOUBLE_EQ(b.Size, 12);
    EXPECT_FALSE(b.Italic || b.Bold);
    EXPECT_EQ(b.Colour, (PrinterRgb{0, 0, 0}));
    EXPECT_EQ(c.Font, "Window Face");
    EXPECT_DOUBLE_EQ(c.Size, 9);
    EXPECT_TRUE(c.Italic);
    EXPECT_EQ(c.Colour, (PrinterRgb{0, 143, 0}));
}

TEST_F(PrinterTest, InputModesAndReturnValues) {
    EXPECT_FALSE(lpt.IsInputReady());  // NOT READY unless the settings say otherwise
    EXPECT_TRUE(TxPending());
    EXPECT_EQ(lpt.InputByte(), 0);
    EXPECT_FALSE(RxPending());

    lpt.SetInputMode(PrinterInputEOF);
    EXPECT_EQ(lpt.InputByte(), 0x1A);
    EXPECT_TRUE(RxPending());

    host.InputAnswers = {"256", "abc", "-1", "0xFF"};
    lpt.AskOffLineReturnValue();
    EXPECT_EQ(lpt.OffLineReturnValue, 255);
    EXPECT_EQ(host.Prompts.size(), 4u);
    host.InputAnswers = {"&h41"};
    lpt.AskOnLineReturnValue();
    EXPECT_EQ(lpt.OnLineReturnValue, 65);
    host.InputAnswers = {""};
    lpt.AskOnLineReturnValue();
    EXPECT_EQ(lpt.OnLineReturnValue, 65);

    lpt.SetInputMode(PrinterInputValue);
    EXPECT_EQ(lpt.InputByte(), 0);  // still the value taken when it went on line
    lpt.SetOnLine(false);
    EXPECT_FALSE(TxPending());
    EXPECT_EQ(lpt.InputByte(), 0xFF);
    lpt.Line.SetASCII(true);
    EXPECT_EQ(lpt.InputByte(), 0x7F);
    lpt.SetOnLine(true);
    EXPECT_EQ(lpt.InputByte(), 0x41);

    lpt.SetOnLine(false);
    Out("Z");  // off line still prints and makes output ready
    EXPECT_EQ(lpt.PageText(), "Z");
    EXPECT_TRUE(TxPending());
}

TEST_F(PrinterTest, SettingsSurviveAReload) {
    lpt.SetNewline(1);
    lpt.SetInputMode(PrinterInputEOF);
    lpt.Unload();
    EXPECT_EQ(dev.ConsoleTypes[kDevice], ConsoleGeneric);
    PrinterConsole again(m, dev, kDevice);
    again.Load();
    EXPECT_EQ(again.NewlineIs, 1);
    EXPECT_EQ(again.OnInput, PrinterInputEOF);
    again.ResetPrinter();
    for (uint8_t c : std::string("A\rB\n")) again.OutPutByte(c);
    EXPECT_EQ(again.PageText(), "AB\n");
}

// unrtf reads the saved page back: the text, and bold and colour in its HTML.
TEST_F(PrinterTest, RtfReadsBackWithUnrtf) {
    const std::string dir = ScratchDir();
    Out("Plain {x}\\ \xe9\r\x1b\x02" "Bold\x1b\x03 \x1b" "4Red\r");
    const std::string rtf = dir + "/page.rtf";
    ASSERT_TRUE(lpt.SaveRtf(rtf));
    ASSERT_TRUE(lpt.SaveText(dir + "/page.txt"));
    EXPECT_EQ(FileText(dir + "/page.txt"), "Plain {x}\\ \xe9\nBold Red\n");

    QProcess text;
    text.start("unrtf", {"--text", QString::fromStdString(rtf)});
    ASSERT_TRUE(text.waitForFinished(kPatienceMs));
    const QString plain = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(plain.contains("Plain {x}\\ ")) << plain.toStdString();
    EXPECT_TRUE(plain.contains("Bold Red")) << plain.toStdString();

    QProcess html;
    html.start("unrtf", {"--html", QString::fromStdString(rtf)});
    ASSERT_TRUE(html.waitForFinished(kPatienceMs));
    const QString page = QString::fromUtf8(html.readAllStandardOutput()).toLower();
    EXPECT_TRUE(page.contains("&eacute;")) << page.toStdString();
    EXPECT_TRUE(page.contains("<b><font color=\"#000000\">bold</font></b>")) << page.toStdString();
    EXPECT_TRUE(page.contains("#8f0000")) << page.toStdString();
}

// One page with every kind of run the files carry: the window font in a colour and the
// job font, each attribute, raise and drop, the three pitches, palette and bright colours,
// control markers, a tab before any character was printed, a form feed (dropped, then as a
// marker), empty lines, characters of the code page and RTF's own, backspaces over a
// format change and a line end, and a long line. Both files are what the printer has always
// written for it.
TEST_F(PrinterTest, RichPageFilesKeepTheirBytes) {
    lpt.JobFontName = "Courier New";
    PrinterFont window;
    window.Name = "Arial";
    window.Size = 9.5;
    window.Italic = true;
    window.Color = {0, 143, 0};
    lpt.ShowControlCharacters = true;
    Out("\t\x01");
    lpt.ShowControlCharacters = false;
    Out("Plain\r");
    lpt.SetWindowFont(window);
    Out("Window font {x}\\y \x80\x81\xe9\xff\x0c|\r\r");
    Out("\x1b\x02" "Bold\x1b\x03 \x1b\x05" "Under\x1b\x06 \x1b\x08" "Strike\x1b\x09 \x1b\x0b" "Ital\x1b\x0c\r");
    Out("\x1b\x13" "10cpi\x1b\x0e" "up\x1b\x0f" "\x1b\x11" "down\x1b\x12" "\x1b\x14" "12cpi\x1b\x15" "17cpi\r");
    Out("\x1b" "1one\x1b" "4four\x1bH\x1b" "2bright\x1b" "7white\x1bL\x1b" "0black\r");
    Out("\x1b\x19" "Job \x1b\x02" "bold\x1b\x1c" "after\r");
    Out("AB\x1b\x02" "C\b\bZ\rQ\b\b!\r");
    lpt.ShowControlCharacters = true;
    lpt.InHex = true;
    Out("\x0c\x1b");
    lpt.ShowControlCharacters = false;
    Out("\x02" "after markers\r");
    std::string line;
    for (int i = 0; line.size() < 3000; ++i) line += "long line " + std::to_string(i) + " ";
    Out(line + "\r\x0c" "end");

    const std::string dir = ScratchDir();
    ASSERT_TRUE(lpt.SaveRtf(dir + "/page.rtf"));
    ASSERT_TRUE(lpt.SaveText(dir + "/page.txt"));
    EXPECT_EQ(FileText(dir + "/page.rtf"), FileText(NAVO_DEVICE_FIXTURES "/rich_page.rtf"));
    EXPECT_EQ(FileText(dir + "/page.txt"), FileText(NAVO_DEVICE_FIXTURES "/rich_page.txt"));
}

TEST_F(PrinterTest, SaveFailureShowsTheBox) {
    Out("A");
    EXPECT_FALSE(lpt.SaveText("/nonexistent-folder/page.txt"));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Save As TXT Error");
    EXPECT_EQ(host.Boxes[0].Text.rfind("Error # ", 0), 0u);
}

}  // namespace
}  // namespace navo::testing

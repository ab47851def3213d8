// The TTY page as the teletype writes it (newline byte, tabs, wrap, markers, backspace,
// extra line ends, the 25,000-character page), its input, and the counts by which its
// window follows the page.

#include "terminal_fixture.h"
#include "terminals/tty_console.h"

namespace navo::testing {
namespace {

// Drives a TTY console of device 3 without a window. Guest output goes in through the device's
// data register and is checked in the page's text and the column; typed keys and pastes go in at
// the console and are read back from the same register. The console has to be attached before
// bytes written to the register can reach it. OutputRules puts a fresh console in its place for
// each case.
class TtyTest : public TerminalTest {
protected:
    TtyTest() : tty(m, dev, kDevice) {
        dev.ConsoleTypes[kDevice] = ConsoleTTY;
        dev.AttachConsole(kDevice, ConsoleTTY, &tty);
        tty.Load();
    }
    void Out(std::string_view bytes) {
        for (char c : bytes) dev.DeviceWriteRegister(kDevice, DeviceData, static_cast<uint8_t>(c));
    }
    std::string Page() const { return tty.Page().Text(); }

    TtyConsole tty;
};

TEST_F(TtyTest, LoadsItsDefaults) {
    EXPECT_EQ(tty.Caption(), " DEV3 - TTY");
    EXPECT_EQ(tty.SettingsSection, "TTY3");
    EXPECT_EQ(tty.LineLength, 80);
    EXPECT_TRUE(tty.NoWrap);
    EXPECT_EQ(tty.NewlineIs, 0);
    EXPECT_EQ(tty.TabSpacing, 8);
    EXPECT_TRUE(TxPending());
    EXPECT_FALSE(RxPending());
}

TEST_F(TtyTest, OutputRules) {
    struct Case {
        const char* Name;
        std::function<void(TtyConsole&)> Setup;
        std::string Bytes;
        std::string Page;
        int Column;
    };
    // Column counts from 0 and can go below it. With markers, AB gives 2, <^M> comes before the
    // break that resets the count, then <^J> and C make 5. A shown backspace writes the four
    // characters <^H> and takes the last one back, leaving 3. A tab from column -1 writes nine
    // blanks to reach 8. In the wrap case the 80 characters bring a line end of their own and the
    // CR adds a second.
    const Case cases[] = {
        {"CR is newline", {}, "AB\r\nC", "AB\r\nC", 1},
        {"LF is newline", [](TtyConsole& t) { t.SetNewlineIs(1); }, "AB\r\nC", "AB\r\nC", 1},
        {"LF ignored", {}, "A\nB", "AB", 2},
        {"markers", [](TtyConsole& t) { t.ShowControlCharacters = true; }, "AB\r\nC", "AB<^M>\r\n<^J>C", 5},
        {"hex markers", [](TtyConsole& t) { t.ShowControlCharacters = t.InHex = true; }, "AB\r\nC",
         "AB<0D>\r\n<0A>C", 5},
        {"NUL, ESC and DEL markers", [](TtyConsole& t) { t.ShowControlCharacters = true; },
         std::string("\0\x1b\x7f", 3), "<NUL><^[><DEL>", 14},
        {"backspace marker", [](TtyConsole& t) { t.ShowControlCharacters = true; }, "\b", "<^H", 3},
        {"backspace eats a line break's LF", {}, "A\r\b", "A\r", -1},
        {"backspace on an empty page", {}, "\b\b", "", -2},
        {"tab at 0 and at 5", {}, "\tx\tQ", "        x       Q", 17},
        {"tab after column -1", {}, "\b\t", "         ", 8},
        {"tab spacing 0 from the settings reads as 8", [](TtyConsole& t) { t.TabSpacing = 0; }, "ab\t", "ab      ", 8},
        {"wrap at the line length", [](TtyConsole& t) { t.SetNoWrap(false); }, std::string(80, 'x') + "\r",
         std::string(80, 'x') + "\r\n\r\n", 0},
        {"extra line ends removed", [](TtyConsole& t) { t.RemoveExtraCRLFs = true; }, std::string(10, '\r'),
         "\r\n\r\n\r\n\r\n", 0},
        {"form feed restarts the count", [](TtyConsole& t) { t.RemoveExtraCRLFs = true; },
         "\r\r\r\r\r\f\r\r\r\r\r", [] {
             std::string s;
             for (int i = 0; i < 9; ++i) s += "\r\n";  // 4, the form feed's, 4
             return s;
         }(), 0},
        {"seven bits", [](TtyConsole& t) { t.SetAscii(true); }, "\xC1", "A", 1},
        {"eight bits", {}, "\xC1", "\xC1", 1},
    };
    for (const Case& c : cases) {
        TtyConsole t(m, dev, kDevice);
        dev.AttachConsole(kDevice, ConsoleTTY, &t);
        t.Load();
        // Setup runs after Load, so a case changes settings that are already loaded.
        if (c.Setup) c.Setup(t);
        for (char b : c.Bytes) dev.DeviceWriteRegister(kDevice, DeviceData, static_cast<uint8_t>(b));
        EXPECT_EQ(t.Page().Text(), c.Page) << c.Name;
        EXPECT_EQ(t.Column, c.Column) << c.Name;
        EXPECT_TRUE(TxPending()) << c.Name;
    }
}

// The size is tested before a character is added and must exceed 25,000: b finds exactly 25,000
// and makes 25,001; c finds 25,001, so 1,000 go and 24,001 + 1 are left. NoWrap is on by default,
// so the long run adds no line ends.
TEST_F(TtyTest, PageIsCutByAThousandAboveTwentyFiveThousand) {
    Out(std::string(25000, 'a'));
    EXPECT_EQ(tty.Page().Size(), 25000u);
    Out("b");
    EXPECT_EQ(tty.Page().Size(), 25001u);
    Out("c");  // the page held more than 25,000 characters: the first 1,000 went first
    EXPECT_EQ(tty.Page().Size(), 24002u);
    EXPECT_EQ(Page().substr(Page().size() - 2), "bc");
}

TEST_F(TtyTest, WindowFollowsThePageByShownCharacters) {
    // A window that keeps what it shows in a string and applies the page's counts.
    std::string shown;
    // Positions in the page's running count of shown characters, where a CR does not count: front
    // is that of shown[0], end the one after its last character.
    uint64_t front = 0, end = 0;
    auto sync = [&] {
        TtyPage& p = tty.Page();
        const uint64_t drop = std::min<uint64_t>(p.ShownFront() - front, shown.size());
        shown.erase(0, drop);
        front = p.ShownFront();
        end = std::max(end, front);
        // Text below the low-water mark is unchanged since the last sync. After the seven
        // backspaces and the X the mark is at 5 and end at 11, so hello stays and just X is
        // fetched.
        const uint64_t keep = std::max(std::min(end, p.ShownLowWater()), front);
        shown.resize(keep - front);
        shown += p.ShownTail(keep);
        end = p.ShownEnd();
        p.MarkShown();
        std::string expected = p.Text();
        std::erase(expected, '\r');
        return shown == expected;
    };
    Out("hello\r\nworld");
    EXPECT_TRUE(sync());
    Out("\b\b\b\b\b\b\bX");  // back over the line break
    EXPECT_TRUE(sync());
    for (int i = 0; i < 60; ++i) {
        // 60 runs of 700 characters pass 25,000, so the page also loses text at its front.
        Out(std::string(700, static_cast<char>('a' + i % 26)) + "\r");
        if (i % 7 == 0) Out("\b\b");
        ASSERT_TRUE(sync()) << i;
    }
    tty.Clear();
    EXPECT_TRUE(sync());
    EXPECT_EQ(shown, "");
}

TEST_F(TtyTest, KeysAndPastes) {
    int key = 46;  // Delete
    tty.KeyDown(key, 0);
    EXPECT_EQ(ReadAll(), "\x7F");
    key = 67;
    tty.KeyDown(key, kModCtrl);
    int ch = 3;
    tty.KeyPress(ch);
    EXPECT_EQ(ReadAll(), "\x03");
    tty.PasteAsInput("AB\r\nC");
    key = 90;
    tty.KeyDown(key, 0);
    int typed = 'z';
    tty.KeyPress(typed);  // stored, but the paste comes first
    EXPECT_EQ(ReadAll(), "AB\rC");
    // The request drops with the paste's last byte though z is still stored, so ReadAll stops
    // before it and the register is read directly.
    EXPECT_FALSE(RxPending());
    EXPECT_EQ(dev.DeviceReadRegister(kDevice, DeviceData), 'z');
}

TEST_F(TtyTest, ParityAndSettings) {
    struct Case {
        bool Ascii;
        int Parity;
        uint8_t Typed, Read;
    };
    // With Ascii on, bit 7 carries the parity. 43h has three one bits, so even parity (2) makes it
    // C3h and odd (3) leaves it; 41h has two, so it goes the other way round. With Ascii off the
    // byte passes unchanged, and a parity of 9 gives 00h.
    for (const Case& c : {Case{true, 2, 0x41, 0x41}, Case{true, 2, 0x43, 0xC3}, Case{true, 3, 0x41, 0xC1},
                          Case{true, 3, 0x43, 0x43}, Case{true, 1, 0x43, 0xC3}, Case{false, 1, 0x43, 0x43},
                          Case{true, 9, 0x43, 0x00}}) {
        tty.SetAscii(c.Ascii);
        tty.SetParity(c.Parity);
        int ch = c.Typed;
        tty.KeyPress(ch);
        EXPECT_EQ(dev.DeviceReadRegister(kDevice, DeviceData), c.Read);
    }
    tty.SetNewlineIs(1);
    tty.SetLineLength(132);
    // Unload writes the settings and gives the device back. The loop's last case left Ascii on and
    // Parity 9, which is stored as it stands.
    tty.Unload();
    EXPECT_EQ(dev.ConsoleTypes[kDevice], ConsoleGeneric);
    EXPECT_EQ(host.ReadSetting("TTY3", "Ascii", ""), "True");
    EXPECT_EQ(host.ReadSetting("TTY3", "NoWrap", ""), "True");
    EXPECT_EQ(host.ReadSetting("TTY3", "Parity", ""), "9");
    EXPECT_EQ(host.ReadSetting("TTY3", "NewlineIs", ""), "1");
    EXPECT_EQ(host.ReadSetting("TTY3", "LineLength", ""), "132");
    TtyConsole next(m, dev, kDevice);
    next.Load();
    EXPECT_TRUE(next.Line.Ascii);
    EXPECT_EQ(next.NewlineIs, 1);
    EXPECT_EQ(next.LineLength, 132);
}

TEST_F(TtyTest, LineLengthAsksWithinItsBounds) {
    // 200 is refused with a box and the question is put again; the empty second answer ends it
    // with the length unchanged.
    host.InputAnswers = {"200", ""};
    tty.CustomLineLengthCommand();
    EXPECT_EQ(host.Prompts.size(), 2u);
    EXPECT_EQ(host.Prompts[0].Text, "Input New Line Length (16-132) ");
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "New New Line Length must be between 16 and 132. You input \"200\"");
    EXPECT_EQ(tty.LineLength, 80);
}

}  // namespace
}  // namespace navo::testing

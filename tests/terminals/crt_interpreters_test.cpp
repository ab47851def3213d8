// Guest output through the two interpreters: the terminal-abilities table (ANSI off) and
// the ANSI sequences in front of it, with the edge cases of each and the mended faults
// (goto layouts shorter than a byte, runaway parameters, saved positions off the screen).

#include "terminal_fixture.h"

namespace navo::testing {
namespace {

class AbilitiesTest : public CrtTest {
protected:
    AbilitiesTest() { crt.SetANSI(false); }
    CrtDefinition& D() { return crt.Definition(); }
    void Put(int x, int y) {
        crt.Screen().CursorColumn = static_cast<int16_t>(x);
        crt.Screen().CursorLine = static_cast<int16_t>(y);
    }
};

TEST_F(AbilitiesTest, SevenBitModeMasksBeforeTheTable) {
    Out("AB\x8D");
    EXPECT_EQ(X(), 3);  // 8Dh has no ability: printed
    EXPECT_EQ(crt.Screen().Cell(2, 0).Char, 0x8D);
    crt.SetASCII(true);
    Out("\x8D");  // acts as CR
    EXPECT_EQ(X(), 0);
    Out("\xC1");
    EXPECT_EQ(Line(0), "A" "B\x8D");
}

TEST_F(AbilitiesTest, PrintableBytesAndInsertMode) {
    Out("HELLO");
    Put(1, 0);
    crt.SetInsertMode(true);
    Out("ab");
    EXPECT_EQ(Line(0), "HabELLO");
    EXPECT_EQ(X(), 3);
}

TEST_F(AbilitiesTest, LeadInAndSwallowedBytes) {
    Out("~A");  // ECC 41h is 0: nothing shown, escape mode over
    EXPECT_EQ(Line(0), "");
    EXPECT_FALSE(crt.Abilities().EscapeMode);
    Out("B");
    EXPECT_EQ(Line(0), "B");
    D().SCC['#'] = 61;  // Dump3: the selecting byte and two more, lead-in included
    Out("#~XC");
    EXPECT_EQ(Line(0), "BC");
    Out("\x7F" "D");  // Dump1
    EXPECT_EQ(Line(0), "BCD");
    D().SCC['%'] = 13;  // a code without a name swallows its byte
    Out("%E");
    EXPECT_EQ(Line(0), "BCDE");
}

TEST_F(AbilitiesTest, BinaryGotos) {
    struct Case {
        int Ability;
        std::string Bytes;
        int X, Y;
    };
    const Case cases[] = {
        {51, {5, 10}, 5, 10},           // GotoXYbinary
        {51, {100, 30}, 20, 6},         // coordinates modulo the screen size
        {53, {0x25, 0x2A}, 5, 10},      // GotoXYbinaryPlus32
        {53, {0x10, 0x2A}, 0, 10},      // a coordinate below 20h gives 0
        {54, {10, 5}, 5, 10},           // GotoYXbinary
        {56, {0x2A, 0x25}, 5, 10},      // GotoYXbinaryPlus32
    };
    for (const Case& c : cases) {
        D().SCC[0x01] = c.Ability;
        Put(40, 12);
        Out("\x01" + c.Bytes);
        EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(c.X, c.Y)) << "ability " << c.Ability;
        Out("Z");  // the sequence is over: the next byte prints
        EXPECT_EQ(crt.Screen().Cell(c.X, c.Y).Char, 'Z');
    }
    Out("~\x11\x03\x04");  // the built-in goto: lead-in, DC1, column, line
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(3, 4));
}

TEST_F(AbilitiesTest, CustomGotoLayouts) {
    struct Case {
        int16_t Size, SizeXY, OffsetX, OffsetY, Type, BiasX, BiasY;
        std::string Bytes;  // after the selecting byte
        int X, Y;
    };
    const Case cases[] = {
        {5, 2, 1, 3, 1, 0, 0, "0712", 7, 12},   // decimal, two digits each
        {5, 2, 1, 3, 1, 0, 0, "x712", 7, 12},   // a byte that is no digit counts as 0
        {5, 2, 1, 3, 1, 1, 1, "0001", 0, 0},    // below the bias gives 0
        {7, 3, 1, 4, 3, 0, 0, "012020", 10, 16},  // octal, three digits
        {5, 2, 1, 3, 2, 0, 0, "1a0F", 26, 15},  // hexadecimal, both cases
        {3, 1, 2, 1, 0, 32, 32, "\x2A\x25", 5, 10},  // line byte then column byte, biased by 32
    };
    for (const Case& c : cases) {
        CrtDefinition& d = D();
        d.SCC[0x02] = 52;
        d.GotoSize = c.Size;
        d.GotoSizeXY = c.SizeXY;
        d.GotoOffsetX = c.OffsetX;
        d.GotoOffsetY = c.OffsetY;
        d.GotoValueType = c.Type;
        d.GotoValueOffsetX = c.BiasX;
        d.GotoValueOffsetY = c.BiasY;
        Put(40, 20);
        Out("\x02" + c.Bytes);
        EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(c.X, c.Y)) << c.Bytes;
        EXPECT_EQ(crt.Abilities().SequenceCount, 0);
    }
}

TEST_F(AbilitiesTest, AGotoLayoutShorterThanOneByteEndsAtOnce) {
    for (int16_t size : {0, -1, -300}) {
        D().SCC[0x02] = 52;
        D().GotoSize = size;
        crt.ClearScreenCommand();
        Out("\x02" "ABC");
        EXPECT_EQ(Line(0), "ABC") << size;
    }
}

TEST_F(AbilitiesTest, LineEndsAndSwitches) {
    crt.SetAutoLF(true);
    Put(5, 23);
    Out("AB\r");
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(0, 23));
    EXPECT_EQ(Line(22), "     AB");  // scrolled
    crt.SetScrollLock(true);
    Out("\r");
    EXPECT_EQ(Line(22), "     AB");
    crt.SetAutoCR(true);
    Put(7, 3);
    Out("\n");
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(0, 4));
}

TEST_F(AbilitiesTest, AttributeCharactersAndColours) {
    D().SCC[0x03] = 117;
    Out("\x03S");
    CrtScreen& s = crt.Screen();
    EXPECT_TRUE(s.TextHI && s.Bold && s.Inverse);
    EXPECT_FALSE(s.Underline);
    Out("X");
    EXPECT_EQ(s.Cell(0, 0).Attribute, 0x0F | kAttrInverse | kAttrBold);
    D().SCC[0x04] = 75;  // TextColorRed
    D().SCC[0x05] = 80;  // BackColorBlue
    Out("\x04\x05\x03@");
    EXPECT_FALSE(s.TextHI || s.Bold || s.Inverse);
    EXPECT_EQ(D().TextColorIndex, 7);
    EXPECT_EQ(D().BackColorIndex, 0);
    Out("\x04\x05Y");
    EXPECT_EQ(s.Cell(1, 0).Attribute, 0x14u);
    EXPECT_EQ(s.Cell(0, 0).Attribute, 0x0F | kAttrInverse | kAttrBold);  // earlier cells keep theirs
}

TEST_F(AbilitiesTest, SubstituteBlankShowsOnlyOutsideTheLeadIn) {
    Out("A\tB");  // TAB is SubstituteBlank in the built-in table
    EXPECT_EQ(Line(0), "A B");
    D().ECC['Q'] = 112;
    Out("~QC");
    EXPECT_EQ(Line(0), "A BC");
}

TEST_F(AbilitiesTest, SavedPositionIsKeptOnTheScreen) {
    D().SCC[0x05] = 91;  // SavePosition
    D().SCC[0x06] = 94;  // RestorePosition
    Put(70, 20);
    Out("\x05");
    crt.ResizeScreen(40, 10);
    Out("\x06" "Q");
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(39, 9));
    EXPECT_EQ(crt.Screen().Cell(39, 9).Char, 'Q');
}

// ---- ANSI ------------------------------------------------------------------------------------

class AnsiTest : public CrtTest {
protected:
    void Put(int x, int y) {
        crt.Screen().CursorColumn = static_cast<int16_t>(x);
        crt.Screen().CursorLine = static_cast<int16_t>(y);
    }
    void Fill() {
        for (int l = 0; l < 24; ++l) {
            Put(0, l);
            Out(std::string(80, static_cast<char>('A' + l % 26)));
        }
    }
};

TEST_F(AnsiTest, CursorMoves) {
    struct Case {
        int X0, Y0;
        const char* Seq;
        int X, Y;
    };
    const Case cases[] = {
        {3, 2, "\x1b[5A", 3, 0},   {3, 2, "\x1b[0A", 3, 2},     {3, 2, "\x1b[A", 3, 1},
        {3, 20, "\x1b[9B", 3, 23}, {70, 2, "\x1b[20C", 79, 2},  {3, 2, "\x1b[D", 2, 2},
        {3, 2, "\x1b[H", 0, 0},    {3, 2, "\x1b[10;99H", 3, 9}, {3, 2, "\x1b[5;7f", 6, 4},
        {3, 2, "\x1b[0;0H", 0, 0}, {3, 2, "\x1b[30;12H", 11, 2},
        {3, 2, "\x1b[99999999999999999999999999999999999999999999999999999999999999B", 3, 23},
    };
    for (const Case& c : cases) {
        Put(c.X0, c.Y0);
        Out(c.Seq);
        EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(c.X, c.Y)) << c.Seq + 1;
    }
}

TEST_F(AnsiTest, Clearing) {
    Fill();
    Put(5, 3);
    Out("\x1b[1J");
    EXPECT_EQ(Line(3), std::string(80, 'D'));
    Out("\x1b[J");
    EXPECT_EQ(Line(3), "DDDDD");
    EXPECT_EQ(Line(4), "");
    EXPECT_EQ(Line(2), std::string(80, 'C'));
    Put(2, 1);
    Out("\x1b[0J");
    EXPECT_EQ(Line(1), "BB");
    Put(1, 0);
    Out("\x1b[5K");
    EXPECT_EQ(Line(0), "A");
    Out("\x1b[2J");
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(0, 0));
}

TEST_F(AnsiTest, LinesAndCharacters) {
    Fill();
    Put(10, 1);
    Out("\x1b[2L");
    EXPECT_EQ(Line(1), "");
    EXPECT_EQ(Line(3), std::string(80, 'B'));
    EXPECT_EQ(X(), 0);
    Out("\x1b[M");
    EXPECT_EQ(Line(2), std::string(80, 'B'));
    Put(0, 2);
    Out("\x1b[78P");
    EXPECT_EQ(Line(2), "BB");
    Out("\x1b[3@");
    EXPECT_EQ(Line(2), "   BB");
    Out("\x1b[X");
    Out("\x1b[0X");
    EXPECT_EQ(Line(2), "   BB");
    // Runaway counts act at most once per line or column.
    Put(0, 0);
    Out("\x1b[99999M\x1b[99999P\x1b[99999L");
    for (int l = 0; l < 24; ++l) EXPECT_EQ(Line(l), "") << l;
}

TEST_F(AnsiTest, GraphicRendition) {
    CrtScreen& s = crt.Screen();
    Out("\x1b[1;31mA");
    EXPECT_EQ(s.Cell(0, 0).Attribute & 0xFF, 0x0Cu);  // bright red: palette index 12
    Out("\x1b[mB");
    EXPECT_EQ(s.Cell(1, 0).Attribute & 0xFF, 0x0Cu);
    Out("\x1b[0;4;5;7;44mC");
    EXPECT_EQ(s.Cell(2, 0).Attribute, 0x17u | kAttrUnderline | kAttrBold | kAttrInverse);
    Out("\x1b[0;8mD\x1b[0m");
    EXPECT_EQ(s.Cell(3, 0).Attribute, 0x00u);
    EXPECT_EQ(crt.Definition().TextColorIndex, 7);
}

TEST_F(AnsiTest, CursorPositionReport) {
    for (const char* seq : {"\x1b[6n", "\x1b[n"}) {
        Put(0, 0);
        Out(seq);
        EXPECT_TRUE(RxPending());
        EXPECT_EQ(ReadAll(), "\x1b[01;01R");
    }
    Put(79, 23);
    Out("\x1b[6n");
    EXPECT_EQ(ReadAll(), "\x1b[24;80R");
    Out("\x1b[5n");
    EXPECT_FALSE(RxPending());
}

TEST_F(AnsiTest, WrapSwitch) {
    struct Case {
        const char* Seq;
        bool NoWrap;
    };
    crt.SetNoWrap(false);
    for (const Case& c : {Case{"\x1b[?7l", true}, Case{"\x1b[?7h", false}, Case{"\x1b[=7l", true},
                          Case{"\x1b[=7h", false}, Case{"\x1b[?7l", true}, Case{"\x1b[7h", true}}) {
        Out(c.Seq);
        EXPECT_EQ(crt.Definition().NoWrap, c.NoWrap) << c.Seq + 1;
    }
}

TEST_F(AnsiTest, BytesOutsideSequencesReachTheAbilityTable) {
    Out("\x1b\x12" "A");  // ESC DC2: HomeCursor through the table
    EXPECT_EQ(Line(0), "A");
    Put(5, 5);
    Out("\x1b\x1b[H");  // the second ESC does not open a sequence: [H is printed
    EXPECT_EQ(Line(5), "     [H");
    Put(0, 6);
    Out("\x1b[" + std::string(64, '1') + "2H");  // the 65th character abandons; it and the rest print
    EXPECT_EQ(Line(6), "2H");
    Put(0, 7);
    Out("\x1b[1\"X");  // a quote inside a number abandons at the quote
    EXPECT_EQ(Line(7), "\"X");
}

TEST_F(AnsiTest, KeyReassignment) {
    Out("\x1b[0;75;\"dir\";13p\x1b[0;77;\"a;b\"p\x1b[8;0;\"\x7f\"p\x1b[224;300;\"no\"p");
    int key = 37;  // Left
    crt.KeyDown(key, 0);
    EXPECT_EQ(ReadAll(), "dir");
    key = 39;  // Right
    crt.KeyDown(key, 0);
    EXPECT_EQ(ReadAll(), "a;b");
    key = 8;
    crt.KeyDown(key, 0);
    EXPECT_EQ(ReadAll(), "\x7f");
}

TEST_F(AnsiTest, SavedPosition) {
    Put(12, 7);
    Out("\x1b[s\x1b[H\x1b[3B\x1b[u");
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(12, 7));
    crt.Definition().SCC[0x06] = 94;  // RestorePosition uses the same saved position
    Put(0, 0);
    Out("\x06");
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(12, 7));
    Put(70, 20);
    Out("\x1b[s");
    crt.ResizeScreen(40, 10);
    Out("\x1b[u");
    EXPECT_EQ(std::make_pair(X(), Y()), std::make_pair(39, 9));
}

TEST_F(AnsiTest, ParameterNumbers) {
    struct Case {
        std::string Text;
        int Value;
    };
    const Case cases[] = {{"", 0},    {"7", 7},    {"007", 7},   {"9999", 9999}, {"10000", 9999},
                          {std::string(64, '9'), 9999}, {"1a", 0}, {"dir", 0}, {"-3", 3}};
    for (const Case& c : cases) EXPECT_EQ(AnsiNumber(c.Text), c.Value) << c.Text;
}

}  // namespace
}  // namespace navo::testing

// The console's register views and memory commands against exact screen text: list and
// dump with their defaults, the byte-edit modes key by key, block fill, compare and move.

#include "console_fixture.h"

namespace navo::testing {
namespace {

struct Case {
    const char* Line;
    const char* Answer;
};

TEST_F(ConsoleTest, RegisterViewsStandUnderTheirHeadings) {
    // After a reset: A and F FFh, SP FFFFh, the rest 0; NOP at PC 0.
    m.Cpu.RegAltF = 0x81;
    m.Cpu.RegAltB = 0x12;
    m.Cpu.SidState = true;
    const std::string z80 = " PSW SZxHxONC A  B C  D E  H L  IX   IY   SP   PC \r\n"
                            " FF  11111111 FF 0000 0000 0000 0000 0000 FFFF 0000 00\tnop\r\n";
    const std::string alt = " 81  10000001 00 1200 0000 0000\r\n";
    EXPECT_EQ(Answer("z"), z80);
    EXPECT_EQ(Answer("z 1234"), z80);
    EXPECT_EQ(Answer("r"), " PSW SZNHxOxC A  B C  D E  H L  SP   PC \r\n FF  11111111 FF 0000 0000 0000 FFFF 0000 00\tnop\r\n");
    EXPECT_EQ(Answer("z'"), " PSW'SZxHxONC A' B'C' D'E' H'L' \r\n" + alt);
    EXPECT_EQ(Answer("za"), z80 + alt);
    EXPECT_EQ(Answer("85"), " SID SOD IM\r\n  1   0  07\r\n");
    // The instruction at PC is read in the bank the mapping gives PC.
    m.Mem.SetLowerBank(2);
    m.Mem.At(0, 2) = 0x76;
    const std::string r = Answer("r");
    EXPECT_EQ(r.substr(r.size() - 14), "0000 76\thalt\r\n");
}

TEST_F(ConsoleTest, RefusedMemoryCommands) {
    dis.Symbols.AddSymbol("X", 1, 0, SymbolWord);
    const Case cases[] = {
        {"list 10000 5/3", " usage LIST [<address>[/<bank>][ <count>]]\r\n - Bad Start Address (0-FFFF) or Bad Symbol\r\n"},
        {"l 0/10 10000", " usage LIST [<address>[/<bank>][ <count>]]\r\n - Bad count (0-FFFF) or Bad Symbol - Bad bank(0-F) or Bad Symbol\r\n"},
        {"l 1 2 3", " usage LIST [<address>[/<bank>][ <count>]]\r\n\r\n"},
        {"m 200000", " usage Memory[ <octal start>[/<octal bank>]]\r\n - Bad Octal Address or Bad Symbol\r\n"},
        {"om 8/20", " usage Memory[ <octal start>[/<octal bank>]]\r\n - Bad Octal Address or Bad Symbol - Bad Octal Bank(0-17) or Bad Symbol\r\n"},
        {"e 10000/10", " usage Examine[ <hex start>[/<hex bank>]]\r\n - Bad Hex Address or Bad Symbol - Bad Hex Bank(0-F) or Bad Symbol\r\n"},
        {"e 1 2", " usage Examine[ <hex start>[/<hex bank>]]\r\n\r\n"},
        {"bf 100", " usage BlockFill <start>[/<bank>] <end>[ <byte>]\r\n - Bad End Address or Bad Symbol\r\n"},
        {"bs 100/g 200 100", " usage BlockFill <start>[/<bank>] <end>[ <byte>]\r\n - Bad Byte Value or Bad Symbol - Bad Bank or Bad Symbol\r\n"},
        {"bc 100 200", " usage BlockCompare <srcstart>[/<srcbank>] <end> <dststart>[/<dstbank>]\r\n - Bad Destination Start address or Bad Symbol\r\n"},
        {"bm 100/x 200 300/y", " usage BlockMove <srcaddr>[/<srcbank>] <endaddr> <dstaddres>[/<dstbank>] - Bad Source Bank or Bad Symbol - Bad Destination Bank or Bad Symbol\r\n"},
        {"d zz", " usage DUMP [<start>[/<bank>] [<end>]]\r\n - Bad Start Address or Bad Symbol\r\n"},
        {"d 100/12", " usage DUMP [<start>[/<bank>] [<end>]]\r\n - Bad Bank or Bad Symbol\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Answer(c.Line), c.Answer) << c.Line;
    EXPECT_FALSE(console.EditModeActive);
}

TEST_F(ConsoleTest, ListGoesOnWhereItStopped) {
    Poke(0, {0x3E, 0x12, 0x00});  // ld a,12 / nop ...
    const std::string first = Answer("l");
    EXPECT_EQ(first.substr(0, 33), "0000  3E 12\tld\ta,12\r\n0002  00\tnop");
    EXPECT_EQ(console.ListNextAddress, 0x11);  // 15 one-byte NOPs after the two-byte load
    EXPECT_EQ(Answer("l").substr(0, 4), "0011");
    EXPECT_EQ(Answer("l 100 0"), "");
    EXPECT_EQ(Answer("l").size(), 0u);  // the count 0 is remembered
    // "l5" sets the list bank for this and later lists; a typed bank wins and stays.
    Poke(0x100, {0x76}, 5);
    EXPECT_EQ(Answer("l5 100 1"), "0100  76\thalt\r\n");
    EXPECT_EQ(Answer("l 100 1"), "0100  76\thalt\r\n");
    EXPECT_EQ(Answer("l5 100/2 1"), "0100  00\tnop\r\n");
    EXPECT_EQ(console.ListBank, 2);
    // Past FFFFh the list wraps.
    Poke(0xFFFF, {0x3E});
    EXPECT_EQ(Answer("l ffff/0 2"), "FFFF  3E 3E\tld\ta,3E\r\n0001  12\tld\t(de),a\r\n");
}

TEST_F(ConsoleTest, DumpRowsLengthsAndNextStarts) {
    Poke(0x100, {'H', 'i', 0x7F});
    const std::string row100 = "0100 48 69 7F 00 00 00 00 00 00 00 00 00 00 00 00 00 Hi..............\r\n";
    EXPECT_EQ(Answer("d 105 10A"), row100);
    EXPECT_EQ(console.DumpSize, 6);
    EXPECT_EQ(console.DumpNextAddress, 0x110);
    EXPECT_EQ(Answer("d").substr(0, 5), "0110 ");
    EXPECT_EQ(Answer("d 100 FF").size(), 16u * row100.size());
    // Without Dump MOD 16, from FFF8 the one row stops at the top of memory.
    console.ToggleDumpMod16();
    console.DumpSize = 256;
    EXPECT_EQ(Answer("dump FFF8"), "FFF8 00 00 00 00 00 00 00 00 ........\r\n");
    EXPECT_EQ(console.DumpNextAddress, 8);
    EXPECT_EQ(console.DumpSize, 8);
    // "d3" sets the dump bank first.
    Poke(0x20, {0xAA}, 3);
    EXPECT_EQ(Answer("d3 20 20").substr(0, 8), "0020 AA ");
    EXPECT_EQ(console.DumpBank, 3);
}

TEST_F(ConsoleTest, ExamineEditsBytesInHexadecimal) {
    Poke(0x100, {0x11, 0x22, 0x33});
    console.TypeLine("e 100");  // no prompt follows: the mode has the keyboard
    EXPECT_TRUE(console.EditModeActive);
    EXPECT_EQ(console.Screen.Text().substr(console.Screen.Text().rfind('\xBB')), "\xBB" "e 100\r\n0100 11 ");
    EXPECT_EQ(Keys("3e"), "3e\r\n0101 22 ");
    EXPECT_EQ(m.Mem.At(0x100, 0), 0x3E);
    EXPECT_EQ(Keys(" "), " \r\n0102 33 ");
    EXPECT_EQ(m.Mem.At(0x101, 0), 0x22);
    // Enter after one digit stores nothing and writes the prompt.
    EXPECT_EQ(Keys("7\r"), "7\r\n\xBB");
    EXPECT_EQ(m.Mem.At(0x102, 0), 0x33);
    EXPECT_FALSE(console.EditModeActive);
    // A key that is no digit ends the mode and starts the next line.
    console.TypeLine("hm ffff/2");
    EXPECT_EQ(Keys("g"), "\r\n\xBBg");
    EXPECT_FALSE(console.EditModeActive);
    EXPECT_EQ(console.ExamineBank, 2);
    // Ctrl+Enter ends it without a prompt.
    console.KeyPress('\r');
    console.TypeLine("e 0");
    EXPECT_EQ(Keys("\n"), "\r\n");
    EXPECT_FALSE(console.EditModeActive);
}

TEST_F(ConsoleTest, TheAddressOfTheEditModeWrapsAndTheDisplayFollows) {
    host.OpenForms = {"Display"};
    console.TypeLine("e ffff");
    EXPECT_EQ(Keys("ab"), "ab\r\n0000 00 ");
    EXPECT_EQ(m.Mem.At(0xFFFF, 0), 0xAB);
    EXPECT_EQ(control.DisplayRefreshes, 1);
}

TEST_F(ConsoleTest, MemoryEditsBytesInOctal) {
    console.TypeLine("m 100");
    EXPECT_EQ(console.Screen.Text().substr(console.Screen.Text().size() - 11), "000100 000 ");
    EXPECT_EQ(Keys("777"), "777\r\n000101 000 ");
    EXPECT_EQ(m.Mem.At(0x40, 0), 0xFF);
    EXPECT_EQ(Keys("400"), "400\r\n000102 000 ");
    EXPECT_EQ(m.Mem.At(0x41, 0), 0x00);
    EXPECT_EQ(Keys("8"), "\r\n\xBB" "8");
    console.KeyPress('\r');
    console.TypeLine("memory 177777/17 5");
    EXPECT_EQ(console.Screen.Text().substr(console.Screen.Text().size() - 11), "177777 000 ");
    EXPECT_EQ(console.MemoryBank, 15);
}

TEST_F(ConsoleTest, BlockFillCompareAndMove) {
    EXPECT_EQ(Answer("bf 100 1FF 55"), "\r\nFinished\r\n");
    EXPECT_EQ(m.Mem.At(0x1FF, 0), 0x55);
    EXPECT_EQ(m.Mem.At(0x200, 0), 0x00);
    EXPECT_EQ(Answer("bf 200 100 55"), "\r\nFinished\r\n");
    EXPECT_EQ(Answer("blockfill 100/1 101"), "\r\nFinished\r\n");
    EXPECT_EQ(console.FillBank, 1);

    EXPECT_EQ(Answer("bc 100 103 200"), "0100:0200-55<>00 0101:0201-55<>00 0102:0202-55<>00 0103:0203-55<>00\r\n"
                                         "\r\nFininshed\r\n");
    EXPECT_EQ(Answer("bc 100 102 200"),
              "0100:0200-55<>00 0101:0201-55<>00 0102:0202-55<>00 \r\nFininshed\r\n");

    // Upwards, one byte at a time: an overlapping move repeats the first byte.
    Poke(0x100, {0x11, 0x22});
    EXPECT_EQ(Answer("bm 100 1FF 101"), "\r\nFininshed\r\n");
    EXPECT_EQ(m.Mem.At(0x101, 0), 0x11);
    EXPECT_EQ(m.Mem.At(0x200, 0), 0x11);
    EXPECT_EQ(Answer("blockmove 100 10F FFF8/1"), "\r\nFininshed\r\n");
    EXPECT_EQ(m.Mem.At(0xFFF8, 1), 0x11);
    EXPECT_EQ(m.Mem.At(0x0007, 1), 0x11);
    EXPECT_EQ(m.Mem.At(0x0008, 1), 0x00);
    EXPECT_EQ(console.MoveDestinationBank, 1);
    EXPECT_EQ(Answer("bc 100 101 FFF8"), "0100:FFF8-11<>00 0101:FFF9-11<>00 \r\nFininshed\r\n");
}

}  // namespace
}  // namespace navo::testing

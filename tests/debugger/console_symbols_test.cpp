// The console's symbol commands, symbol creation and equate listings against exact screen
// text.

#include "console_fixture.h"

namespace navo::testing {
namespace {

// The symbol table is empty here, so each argument is read only as a number. The same text is
// tried as hex, octal and decimal, and a base gets a line only if the text is valid in it: 12
// gives three lines, while 8 has no octal one.
TEST_F(ConsoleTest, SymShowsANumberInEveryBaseItFits) {
    EXPECT_EQ(Answer("sym"), "NO Symbols Loaded\r\n");
    EXPECT_EQ(Answer("sym 12"),
              "12 Hex is  18 Decimal  000022 Octal  0000000000010010 Binary\r\n"
              "12 Octal is  10 Decimal  000A Hex  0000000000001010 Binary\r\n"
              "12 Decimal is  000C Hex  000014 Octal  0000000000001100 Binary\r\n");
    EXPECT_EQ(Answer("SYMBOL 8"),
              "8 Hex is  8 Decimal  000010 Octal  0000000000001000 Binary\r\n"
              "8 Decimal is  0008 Hex  000010 Octal  0000000000001000 Binary\r\n");
    // The usage text follows the hex line because 1F fails as decimal. The 8 above fails only as
    // octal and gets no usage text.
    EXPECT_EQ(Answer("sym 1F"), "1F Hex is  31 Decimal  000037 Octal  0000000000011111 Binary\r\n"
                                " - Usage - SYMbol[ <symbol>|<value>]\r\n\r\n");
    EXPECT_EQ(Answer("sym 99999"), " - Usage - SYMbol[ <symbol>|<value>]\r\n - Bad Value (0-FFFF)\r\n");
    // 200000 octal is 65536, one past FFFFh, and the hex and decimal readings are larger still, so
    // no base accepts it.
    EXPECT_EQ(Answer("sym 200000"), " - Usage - SYMbol[ <symbol>|<value>]\r\n - Bad Value (0-FFFF)\r\n");
    EXPECT_EQ(Answer("symbols 12 13"), " - Usage - SYMbol[ <symbol>|<value>]\r\n\r\n");
    EXPECT_EQ(Answer("sym zz 13"), " - Usage - SYMbol[ <symbol>|<value>]\r\n - Bad Value (0-FFFF)\r\n");
}

TEST_F(ConsoleTest, AddDeleteAndTheSymbolListings) {
    EXPECT_EQ(Answer("add"), " - Usage - ADD[8|16|LBL|DISP|X] <symbol> <value> <bank>\r\n - Bad Value (0-FFFF)\r\n");
    // Without a bank the symbol goes into bank 0, and 10 is read as hex, giving 0010h.
    EXPECT_EQ(Answer("add BEEF 10"), "Added\r\n");
    EXPECT_EQ(Answer("add16 X BEEF 2"), "Added\r\n");  // the symbol wins over the number
    EXPECT_EQ(console.SymbolBank, 2);
    // The listing below shows Foo in bank 2, carried over from the add16 before it.
    EXPECT_EQ(Answer("addlbl Foo 100"), "Added\r\n");  // in bank 2, the remembered one
    // Names are compared without regard to case, so FOO collides with Foo.
    EXPECT_EQ(Answer("add FOO 200"),
              " - Usage - ADD[8|16|LBL|DISP|X] <symbol> <value> <bank>\r\n - Symbol Exists\r\n");
    // Both faults are reported in one answer. Nothing is added, and the remembered bank stays 2,
    // as the later addx shows.
    EXPECT_EQ(Answer("add8 y zz g"), " - Usage - ADD[8|16|LBL|DISP|X] <symbol> <value> <bank>\r\n"
                                     " - Bad Value (0-FFFF) or Bad Symbol - Bad bank (0-F) or Bad Symbol\r\n");
    // Records count from 1 in the order of adding. The assertion stops the test before it reads
    // records that do not exist.
    ASSERT_EQ(dis.Symbols.SymbolCount(), 3);
    // Record 2 is X: its value came from the symbol BEEF (10h), not from the number BEEFh.
    EXPECT_EQ(dis.Symbols.Record(2).Value, 0x10);
    EXPECT_EQ(dis.Symbols.Record(2).Kind, SymbolWord);
    EXPECT_EQ(dis.Symbols.Record(3).Name, "Foo             ");
    EXPECT_EQ(dis.Symbols.Record(3).Kind, SymbolLabel);

    // A name beyond 16 characters is stored cut, and cannot be added again.
    EXPECT_EQ(Answer("addx ABCDEFGHIJKLMNOPQR 5"), "Added\r\n");
    // The two names differ only from the 17th character on, so both are cut to ABCDEFGHIJKLMNOP.
    EXPECT_EQ(Answer("add ABCDEFGHIJKLMNOPXX 6"),
              " - Usage - ADD[8|16|LBL|DISP|X] <symbol> <value> <bank>\r\n - Symbol Exists\r\n");
    EXPECT_EQ(dis.Symbols.SymbolCount(), 4);

    EXPECT_EQ(Answer("sym"), "BEEF            =0010/0  X               =0010/2  Foo             =0100/2  "
                             "ABCDEFGHIJKLMNOP=0005/2  \r\n");
    // The text is taken first as a symbol, then as a number. The symbol's value 0010h is shared by
    // BEEF in bank 0 and X in bank 2. As a number it is BEEFh, 48879, which no symbol has, so that
    // list is empty. It fails as decimal, hence the usage text at the end.
    EXPECT_EQ(Answer("sym beef"),
              "Symbol BEEF      =  16 Decimal  0010 Hex  000020 Octal  0000000000010000 Binary\r\n"
              "  Symbols with the this value are:\r\n"
              "BEEF            /0  X               /2  \r\n"
              "beef Hex is  48879 Decimal  137357 Octal  1011111011101111 Binary\r\n"
              "  Symbols with this HEX value are :\r\n\r\n"
              " - Usage - SYMbol[ <symbol>|<value>]\r\n\r\n");

    // Foo exists, but in bank 2, so this is a failed delete and not a usage error. The typed bank
    // is remembered even so.
    EXPECT_EQ(Answer("delete foo 3"), "Failed to Delete foo from bank 3\r\n");
    EXPECT_EQ(console.SymbolBank, 3);
    EXPECT_EQ(Answer("del foo 2"), "Deleted foo from bank 2\r\n");
    // With no Foo left in the table, the answer changes to the usage text.
    EXPECT_EQ(Answer("del foo"), " - Usage - DELETE <symbol>[ <bank>]\r\n - Missing Symbol or Non-Existant\r\n");
    EXPECT_EQ(Answer("del x g"), " - Usage - DELETE <symbol>[ <bank>]\r\n - Bad bank (0-F) or Bad Symbol\r\n");
}

TEST_F(ConsoleTest, UndefineAndClearSymbols) {
    EXPECT_EQ(Answer("undef"), "NO Symbols Loaded\r\n");
    dis.Symbols.AddSymbol("A1", 1, 0, SymbolLabel);
    dis.Symbols.AddSymbol("A1", 1, 1, SymbolLabel);
    dis.Symbols.SetUsed(1, true);
    dis.Symbols.SetUsed(2, true);
    // Undefining clears the used mark and keeps the record. With A1 in banks 0 and 1, only the
    // first record is touched.
    EXPECT_EQ(Answer("undefine a1"), "Undefined a1\r\n");
    EXPECT_FALSE(dis.Symbols.Record(1).Used);
    EXPECT_TRUE(dis.Symbols.Record(2).Used);
    EXPECT_EQ(Answer("undef b2"), "Symbol not valid\r\n");
    EXPECT_EQ(Answer("undef"), "Undefined all symbols\r\n");
    EXPECT_FALSE(dis.Symbols.Record(2).Used);
    // An extra word stops the command before it clears anything; this usage text has no line break
    // after it.
    EXPECT_EQ(Answer("clearsymbols now"), " - Usage - CLEARSYMBOLS");
    EXPECT_EQ(dis.Symbols.SymbolCount(), 2);
    EXPECT_EQ(Answer("clearsymbols"), "");
    EXPECT_EQ(dis.Symbols.SymbolCount(), 0);
    EXPECT_FALSE(dis.Symbols.SymbolsLoaded);
}

// 0100: ld hl,0200 / jp 0110 / ... 0110: ld a,(ix+5) / out (20h),a / jp 0100
constexpr uint8_t kProgram[] = {0x21, 0x00, 0x02, 0xC3, 0x10, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0xDD, 0x7E, 0x05, 0xD3, 0x20, 0xC3, 0x00, 0x01};

TEST_F(ConsoleTest, CreateSymbolsFindReferencesAndEquates) {
    for (std::size_t i = 0; i < sizeof kProgram; ++i) m.Mem.At(static_cast<uint32_t>(0x100 + i), 0) = kProgram[i];
    // The range covers all 24 bytes of the program, 0100h to 0117h. The passes announce themselves
    // in a fixed order.
    EXPECT_EQ(Answer("cs 100 117"),
              "Processing Memory from 0100h to 0117h\r\n"
              "Creating Labels - Please Wait\r\nCreating Word References - Please Wait\r\n"
              "Creating Byte Definitions - Please Wait\r\nCreating Displacement Definitions - Please Wait\r\n"
              "Defining Used Labels - Please Wait\r\nFininshed\r\n");
    // Each name joins a prefix for its kind to the hex value: B_20 from the out port, D_05 from
    // ix+5, W_0200 from the hl load. The jump targets 0100h and 0110h are missing from the last
    // section, as both start instructions inside the range.
    EXPECT_EQ(Answer("equates"),
              "; Byte References\r\n      0020\tB_20\tequ\t20h\t;  ' '  32\r\n"
              "; Displacement References\r\n      0005\tD_05\tequ\t5\t;  005h\r\n"
              "; Word References\r\n      0200\tW_0200\tequ\t0200h\t;  512\r\n"
              "; Unclassified Symbols\r\n"
              "; Undefined Label References (probably to data or to outside program area)\r\n");
    EXPECT_EQ(Answer("equ 110"), "      0110\tL_0110\tequ\t0110h\t; undefined label\r\n");
    EXPECT_EQ(Answer("equ 111"), "No Symbol\r\n");
    EXPECT_EQ(Answer("equ 110 1 2"), " usage EQU[ <value> [<bank>]]\r\n\r\n");
    // The bank is read as hex, so 10 means 16 and is past F.
    EXPECT_EQ(Answer("equates 10"), " usage EQUATES[ <bank>]\r\n - Bad Bank or Bad Symbol");

    // The address reported is that of the instruction, 0115h, not of its operand at 0116h.
    EXPECT_EQ(Answer("fsr L_0100 100 117"), "Value/Symbol L_0100 is referenced at 0115\r\n"
                                             "Fininshed Searching for Reference to Symbol\r\n");
    EXPECT_EQ(Answer("ss 200 100 117"), "Value/Symbol 200 is referenced at 0100\r\n"
                                         "Fininshed Searching for Reference to Symbol\r\n");
    // A start beyond the end searches nothing and is not an error.
    EXPECT_EQ(Answer("fsr 200 117 100"), "Fininshed Searching for Reference to Symbol\r\n");
    // The label settings must stand like this once the searches are over.
    EXPECT_TRUE(dis.LabelSymbolsEnabled);
    EXPECT_FALSE(dis.SearchLabels);

    EXPECT_EQ(Answer("cs 100/G"), " - Usage - CreateSymbols[ <Start>[/<Bank>][ <End>]]\r\n - Bad Bank  (0-F) or Bad Symbol");
    EXPECT_EQ(Answer("fsr"), " - Usage - SearchSymbols <Value>[ <Start>[ <End>]]\r\n - Bad Value (0-FFFF) or Bad Symbol");
}

TEST_F(ConsoleTest, AKeyBetweenThePassesAbortsCreateSymbols) {
    for (std::size_t i = 0; i < sizeof kProgram; ++i) m.Mem.At(static_cast<uint32_t>(0x100 + i), 0) = kProgram[i];
    int yields = 0;
    // The key arrives from inside the running command, at its second yield, so it only requests a
    // stop.
    control.OnYield = [&] {
        if (++yields == 2) console.KeyPress(' ');
    };
    EXPECT_EQ(Answer("createsymbols 100 117"), "Processing Memory from 0100h to 0117h\r\n"
                                                "Creating Labels - Please Wait\r\nAborted\r\n");
    // The abort leaves the mode flags in this state, with classifying off.
    EXPECT_TRUE(dis.MarkUsedMode);
    EXPECT_FALSE(dis.ClassifySymbolsMode);
    EXPECT_EQ(dis.Symbols.SymbolCount(), 2);  // the labels of the first pass stay
}

}  // namespace
}  // namespace navo::testing

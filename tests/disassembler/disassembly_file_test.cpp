// Disassembly source and listing files.
#include <string>

#include "files_fixture.h"

namespace navo::testing {
namespace {

// The headings are written even when no symbol falls under them, so every expected file begins
// with this text.
constexpr const char* kHeadings =
    "; Byte References\r\n; Displacement References\r\n; Word References\r\n; Unclassified Symbols\r\n"
    "; Undefined Label References (probably to data or to outside program area)\r\n";

// The last argument chooses the format. With 0 the file is source, and with 1 it is a listing that
// puts the address and the bytes in front of each line.
TEST_F(FilesTest, SourceAndListingWithoutSymbols) {
    Put(0x100, {0xC3, 0x00, 0x01});
    ASSERT_TRUE(files.SaveDisassemblyFile(dir.File("a.dasm"), 0x100, 3, 0, 0));
    EXPECT_EQ(TempFolder::Read(dir.File("a.dasm")), std::string(kHeadings) + "\torg\t0100h\r\n\tjp\t0100\r\n");
    ASSERT_TRUE(files.SaveDisassemblyFile(dir.File("a.dlst"), 0x100, 3, 0, 1));
    EXPECT_EQ(TempFolder::Read(dir.File("a.dlst")),
              std::string(kHeadings) + "      0100\t\torg\t0100h\r\n0100  C3 0001\tjp\t0100\r\n");
    EXPECT_EQ(fileHost.ProgressTitles.back(), "Wait - Disassembling Memory and Writing to file");
    // The bar's maximum is a quarter of the length in whole numbers, so 3 bytes give 0.
    EXPECT_EQ(fileHost.Ranges.back(), std::make_pair(0, 0));
    EXPECT_FALSE(fileHost.ProgressOpen);
}

// An assembler reads a number that begins with a letter as a name, so the source needs 0C000h. The
// listing keeps its four-digit form.
TEST_F(FilesTest, HighStartGetsTheLeadingZeroInTheSourceOnly) {
    Put(0xC000, {0x00});
    files.SaveDisassemblyFile(dir.File("h.dasm"), 0xC000, 1, 0, 0);
    EXPECT_NE(TempFolder::Read(dir.File("h.dasm")).find("\torg\t0C000h\r\n"), std::string::npos);
    files.SaveDisassemblyFile(dir.File("h.dlst"), 0xC000, 1, 0, 1);
    EXPECT_NE(TempFolder::Read(dir.File("h.dlst")).find("      C000\t\torg\tC000h\r\n"), std::string::npos);
}

TEST_F(FilesTest, EquatesAreTheUnusedSymbolsOfTheBankAndLinesStartWithTheLabel) {
    // 0100: ld a,(BUF); jp 0100h; an instruction that runs past the end of the range
    Put(0x100, {0x3A, 0x00, 0x20, 0xC3, 0x00, 0x01, 0x21, 0x34, 0x12});
    dis.Symbols.AddSymbol("BUF", 0x2000, 0, SymbolWord);
    dis.Symbols.AddSymbol("THERE", 0x2000, 1, SymbolWord);  // another bank: not written
    dis.Symbols.AddSymbol("ASCII", 0x41, 0, SymbolByte);
    dis.Symbols.AddSymbol("BLOCK01", 0x41, 0, SymbolBlock);
    dis.MarkUsedMode = true;
    // The range covers 0100h to 0106h. The third instruction starts on its last address and is
    // still written whole, although it ends at 0108h.
    ASSERT_TRUE(files.SaveDisassemblyFile(dir.File("s.dasm"), 0x100, 7, 0, 0));
    EXPECT_EQ(Bars(TempFolder::Read(dir.File("s.dasm"))),
              "; Byte References\r\nASCII|equ|41h|;  'A'  65\r\n"
              "; Displacement References\r\n"
              "; Word References\r\nBUF|equ|2000h|;  8192\r\n"
              "; Unclassified Symbols\r\n"
              "; Undefined Label References (probably to data or to outside program area)\r\n"
              "|org|0100h\r\n"
              "|ld|a,(BUF)\r\n"
              "|jp|L_0100\r\n"
              "|ld|hl,W_1234\r\n");
    // The label created on the way shows from the next file on, and is marked used there.
    EXPECT_EQ(dis.Symbols.Record(5).TrimmedName(), "L_0100");
    EXPECT_FALSE(dis.Symbols.Record(5).Used);
    files.SaveDisassemblyFile(dir.File("t.dasm"), 0x100, 7, 0, 0);
    EXPECT_NE(TempFolder::Read(dir.File("t.dasm")).find("\r\nL_0100\tld\ta,(BUF)\r\n"), std::string::npos);
    EXPECT_TRUE(dis.Symbols.Record(5).Used);
}

TEST_F(FilesTest, ProgressMovesEverySixteenLinesAndLetsEventsRun) {
    // The range gives 256 one-byte lines and a maximum of 256 / 4 = 64. Every 16 lines the bar
    // moves on by 16 / 4 = 4, which makes 16 steps after the starting 0 and one yield for each
    // step.
    ASSERT_TRUE(files.SaveDisassemblyFile(dir.File("z.dlst"), 0, 0x100, 0, 1));
    EXPECT_EQ(fileHost.Ranges.back(), std::make_pair(0, 0x40));
    EXPECT_EQ(fileHost.Values, (std::vector<int32_t>{0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64}));
    EXPECT_EQ(fileHost.Yields, 16);
}

}  // namespace
}  // namespace navo::testing

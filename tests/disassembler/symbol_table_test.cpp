// The symbol table: lookups, first-added-wins, deletion, limits and equate lines.
#include <gtest/gtest.h>

#include <string>

#include "disassembler/symbol_table.h"
#include "disassembler_fixture.h"

namespace navo::testing {
namespace {

TEST(SymbolTable, NamesAreCutToSixteenCharactersAndComparedTrimmedInAnyCase) {
    SymbolTable t;
    EXPECT_TRUE(t.AddSymbol("ABCDEFGHIJKLMNOPQ", 1, 0, 0));
    EXPECT_EQ(t.FindSymbolByName("ABCDEFGHIJKLMNOPQ", 0, kAnyKind), -1);
    EXPECT_EQ(t.FindSymbolByName("  abcdefghijklmnop ", 0, kAnyKind), 1);
    EXPECT_EQ(t.Record(1).Name, "ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(t.AddSymbol("CR", 0x0D, 2, SymbolByte));
    EXPECT_EQ(t.Record(2).Name, "CR              ");
    EXPECT_EQ(t.SymbolValue("cr", 255, kAnyKind), 0x0D);
    EXPECT_EQ(t.SymbolValue("cr", 1, kAnyKind), 0);
    EXPECT_FALSE(t.IsSymbolName("cr", 2, SymbolWord));
}

TEST(SymbolTable, FirstAddedWinsAndDeletingMovesTheRestDown) {
    SymbolTable t;
    t.AddSymbol("TWIN", 0x100, 0, SymbolLabel);
    t.AddSymbol("OTHER", 0x200, 0, SymbolLabel);
    t.AddSymbol("TWIN", 0x300, 0, SymbolLabel);
    t.SetUsed(3, true);
    EXPECT_EQ(t.SymbolValue("twin", 0, kAnyKind), 0x100);
    EXPECT_TRUE(t.DeleteSymbol("TWIN", 255));
    EXPECT_EQ(t.SymbolCount(), 2);
    EXPECT_EQ(t.SymbolValue("twin", 0, kAnyKind), 0x300);
    EXPECT_TRUE(t.Record(2).Used);  // the flag moved with its record
    EXPECT_FALSE(t.Record(1).Used);
    // The value index follows the move.
    EXPECT_EQ(t.FindSymbolByValue(0x300, 0, SymbolLabel), 2);
    EXPECT_EQ(t.FindSymbolByValue(0x100, 0, kAnyKind), -1);
    EXPECT_FALSE(t.DeleteSymbol("", 255));
    EXPECT_FALSE(t.DeleteSymbol("OTHER", 3));
}

TEST(SymbolTable, ValueLookupsByBankAndKind) {
    SymbolTable t;
    t.AddSymbol("ANYBANK", 0x41, 255, 0);
    t.AddSymbol("BLOCK01", 0x41, 3, SymbolBlock);
    t.AddSymbol("BANK3", 0x41, 3, SymbolWord);
    t.AddSymbol("WIDE", 0x10041, 3, SymbolWord);
    EXPECT_EQ(t.FindSymbolByValue(0x41, 255, kAnyKind), 1);
    EXPECT_EQ(t.FindSymbolByValue(0x41, 3, kAnyKind), 3);  // a record's bank 255 is no wildcard
    EXPECT_EQ(t.FindSymbolByValue(0x41, 3, SymbolBlock), -1);
    EXPECT_EQ(t.FindSymbolByValue(0x41, 3, SymbolLabel), -1);
    EXPECT_EQ(t.FindSymbolByValue(0x10041, 3, SymbolWord), 4);
    EXPECT_EQ(t.FindSymbolByName("block01", 3, SymbolBlock), 2);
    EXPECT_EQ(t.FindSymbolByName("block01", 3, kAnyKind), -1);
}

TEST(SymbolTable, FullTableRefusesAndDeletingTheLastUnloads) {
    SymbolTable t;
    for (int i = 0; i < kMaxSymbols; ++i) ASSERT_TRUE(t.AddSymbol("S" + std::to_string(i), i, 0, 0));
    EXPECT_FALSE(t.AddSymbol("ONEMORE", 1, 0, 0));
    EXPECT_EQ(t.SymbolCount(), kMaxSymbols);
    EXPECT_EQ(t.FindSymbolByValue(3999, 0, 0), 4000);
    EXPECT_FALSE(t.AddSymbol("", 1, 0, 0));

    SymbolTable one;
    EXPECT_FALSE(one.SymbolsLoaded);
    one.AddSymbol("ONLY", 1, 0, 0);
    EXPECT_TRUE(one.SymbolsLoaded);
    one.DeleteSymbol("only", 0);
    EXPECT_FALSE(one.SymbolsLoaded);
}

TEST(SymbolTable, EquateLines) {
    struct Case {
        const char* Name;
        int32_t Value;
        int16_t Kind;
        const char* Source;
        const char* Listing;
    };
    const Case cases[] = {
        {"CR", 0x0D, 1, "CR|equ|0Dh|;  13", "      000D|CR|equ|0Dh|;  13"},
        {"LETTER", 0x41, 0, "LETTER|equ|0041h|;  'A'  65", "      0041|LETTER|equ|0041h|;  'A'  65"},
        {"BANG", 0x21, 0, "BANG|equ|0021h|;  33", "      0021|BANG|equ|0021h|;  33"},
        {"HIGH", 0xF0, 1, "HIGH|equ|0F0h|;  'p'+128  -16", "      00F0|HIGH|equ|0F0h|;  'p'+128  -16"},
        {"OFS", 0xF0, 4, "OFS|equ|-16|;  0F0h  'p'+128", "      FFF0|OFS|equ|-16|;  0F0h  'p'+128"},
        {"OFS2", 0x05, 4, "OFS2|equ|5|;  005h", "      0005|OFS2|equ|5|;  005h"},
        {"START", 0x100, 3, "START|equ|0100h|; undefined label", "      0100|START|equ|0100h|; undefined label"},
        {"BUF", 0xA000, 2, "BUF|equ|0A000h|;  -24576", "      A000|BUF|equ|0A000h|;  -24576"},
        {"Y", 0xA0, 2, "Y|equ|000A0h|;  160", "      00A0|Y|equ|000A0h|;  160"},
        {"BIG", 0x1A0, 1, "BIG|equ|01A0h|;  -96", "      01A0|BIG|equ|01A0h|;  -96"},
    };
    SymbolTable t;
    for (const Case& c : cases) {
        ASSERT_TRUE(t.AddSymbol(c.Name, c.Value, 0, c.Kind));
        EXPECT_EQ(Bars(t.FormatEquateLine(t.SymbolCount(), 0)), c.Source);
        EXPECT_EQ(Bars(t.FormatEquateLine(t.SymbolCount(), 1)), c.Listing);
    }
    EXPECT_EQ(t.FormatEquateLine(t.SymbolCount() + 1, 0), "");
    EXPECT_EQ(t.FormatEquateLine(1, 2), "");
}

}  // namespace
}  // namespace navo::testing

// Symbols in lines: lookup, creation, classification, the label column and its used
// marks, the reference search, and the symbol passes.
#include <string>

#include "disassembler_fixture.h"

namespace navo::testing {
namespace {

TEST_F(DisassemblerTest, OperandsCreateSymbolsOnlyWhileLoaded) {
    Put(0x100, {0xC6, 0x3F});
    dis.UseZilogMnemonics = false;
    EXPECT_EQ(Line(0x100), "C6 3F|adi|3F");
    EXPECT_EQ(dis.Symbols.SymbolCount(), 0);

    dis.Symbols.SymbolsLoaded = true;
    EXPECT_EQ(Line(0x100), "C6 3F||adi|B_3F");
    ASSERT_EQ(dis.Symbols.SymbolCount(), 1);
    EXPECT_EQ(dis.Symbols.Record(1).Kind, SymbolByte);
    EXPECT_EQ(dis.Symbols.Record(1).Value, 0x3F);
    EXPECT_EQ(Line(0x100), "C6 3F||adi|B_3F");
    EXPECT_EQ(dis.Symbols.SymbolCount(), 1);
    // The Zilog line of the same call found what the Intel-style line created.
    EXPECT_EQ(Bars(dis.ZilogLine), "C6 3F||add|a,B_3F");
}

TEST_F(DisassemblerTest, LabelColumnAndOperandSymbolsOfTheExamples) {
    Put(0x000, {0xC3, 0x00, 0x01});
    Put(0x200, {0x21, 0x00, 0x01});
    dis.Symbols.SymbolsLoaded = true;
    EXPECT_EQ(Line(0x000), "C3 0001||jp|L_0100");
    EXPECT_EQ(dis.Symbols.Record(1).Kind, SymbolLabel);
    dis.Symbols.AddSymbol("START", 0x200, 0, SymbolUnclassified);
    EXPECT_EQ(Line(0x200), "21 0001|START|ld|hl,W_0100");
}

TEST_F(DisassemblerTest, UnclassifiedSymbolsAreUsedAndClassifiedOnlyInClassifyMode) {
    Put(0x100, {0xC6, 0x3F});
    dis.Symbols.AddSymbol("CONST", 0x3F, 0, SymbolUnclassified);
    EXPECT_EQ(Line(0x100), "C6 3F||add|a,CONST");
    EXPECT_EQ(dis.Symbols.Record(1).Kind, SymbolUnclassified);
    dis.ClassifySymbolsMode = true;
    Line(0x100);
    EXPECT_EQ(dis.Symbols.Record(1).Kind, SymbolByte);
    EXPECT_EQ(dis.Symbols.SymbolCount(), 1);
}

TEST_F(DisassemblerTest, SymbolsOfOtherBanksAndSwitchedOffKindsAreNotUsed) {
    Put(0x100, {0xC6, 0x3F}, 1);
    dis.Symbols.AddSymbol("OTHER", 0x3F, 2, SymbolByte);
    EXPECT_EQ(Line(0x100, 1), "C6 3F||add|a,B_3F");
    EXPECT_EQ(dis.Symbols.Record(2).Bank, 1);

    dis.ByteSymbolsEnabled = false;
    Put(0x100, {0xC6, 0x40}, 1);
    EXPECT_EQ(Line(0x100, 1), "C6 40||add|a,40");
    EXPECT_EQ(dis.Symbols.SymbolCount(), 2);
}

TEST_F(DisassemblerTest, DisplacementShowsAsStoredOrByItsSymbol) {
    Put(0x100, {0xDD, 0x34, 0xFE});
    EXPECT_EQ(Line(0x100), "DD34 FE|inc|(ix+FE)");
    Put(0x200, {0xDD, 0xCB, 0x05, 0x06});
    dis.Symbols.AddSymbol("FIELD", 0x05, 0, SymbolDisplacement);
    EXPECT_EQ(Line(0x200), "DDCB06 05||rlc|(ix+FIELD)");
    dis.UseZilogMnemonics = false;
    EXPECT_EQ(Line(0x200), "DDCB06 05||rlcr|FIELD(ix)");
}

TEST_F(DisassemblerTest, LabelColumnPrefersLabelThenWordThenUnclassifiedAndMarksUsed) {
    Put(0x100, {0x00});
    dis.Symbols.AddSymbol("BYTE", 0x100, 0, SymbolByte);
    dis.Symbols.AddSymbol("PLAIN", 0x100, 0, SymbolUnclassified);
    dis.Symbols.AddSymbol("DATA", 0x100, 0, SymbolWord);
    EXPECT_EQ(Line(0x100), "00|DATA|nop");
    EXPECT_FALSE(dis.Symbols.Record(3).Used);
    dis.MarkUsedMode = true;
    dis.Symbols.AddSymbol("ENTRY", 0x100, 0, SymbolLabel);
    EXPECT_EQ(Line(0x100), "00|ENTRY|nop");
    EXPECT_TRUE(dis.Symbols.Record(4).Used);
    EXPECT_FALSE(dis.Symbols.Record(3).Used);

    dis.Symbols.ClearSymbols();
    dis.Symbols.AddSymbol("ONLY", 0x300, 0, SymbolUnclassified);
    dis.Symbols.DeleteSymbol("ONLY", 255);
    EXPECT_EQ(Line(0x100), "00|nop");
}

TEST_F(DisassemblerTest, FullTableLeavesTheNumber) {
    for (int i = 0; i < kMaxSymbols; ++i) dis.Symbols.AddSymbol("S" + std::to_string(i), 0x8000 + i, 0, 0);
    Put(0x100, {0xC3, 0x00, 0x01});
    EXPECT_EQ(Line(0x100), "C3 0001||jp|0100");
}

TEST_F(DisassemblerTest, ReferenceSearchRecordsOperandsWithEverySwitchOff) {
    Put(0x100, {0x3A, 0x34, 0x12});
    Put(0x103, {0xC3, 0x00, 0x02});
    dis.LabelSymbolsEnabled = dis.WordSymbolsEnabled = dis.ByteSymbolsEnabled = dis.DisplacementSymbolsEnabled = false;
    dis.SearchWords = dis.SearchLabels = true;
    dis.Symbols.SymbolsLoaded = true;
    Line(0x100);
    EXPECT_TRUE(dis.DataReferenceFound);
    EXPECT_FALSE(dis.LabelReferenceFound);
    EXPECT_EQ(dis.FoundValue, 0x1234);
    Line(0x103);
    EXPECT_TRUE(dis.LabelReferenceFound);
    EXPECT_EQ(dis.FoundValue, 0x200);
    EXPECT_EQ(dis.Symbols.SymbolCount(), 0);
    dis.InitDisassembler();
    EXPECT_FALSE(dis.SearchWords || dis.SearchLabels);
}

TEST_F(DisassemblerTest, PassesCreateOnlyTheirKindAndStopAtTheTopOfMemory) {
    // ld a,(1234h); jp 0200h; ld (ix+5),7
    Put(0x100, {0x3A, 0x34, 0x12, 0xC3, 0x00, 0x02, 0xDD, 0x36, 0x05, 0x07});
    dis.CreateSymbolsPass(PassLabels, 0x100, 0x109, 0);
    ASSERT_EQ(dis.Symbols.SymbolCount(), 1);
    EXPECT_EQ(dis.Symbols.Record(1).TrimmedName(), "L_0200");
    EXPECT_TRUE(dis.ByteSymbolsEnabled && dis.WordSymbolsEnabled && dis.DisplacementSymbolsEnabled);
    dis.CreateSymbolsPass(PassBytesAndDisplacements, 0x100, 0x109, 0);
    ASSERT_EQ(dis.Symbols.SymbolCount(), 3);
    EXPECT_EQ(dis.Symbols.Record(2).TrimmedName(), "D_05");
    EXPECT_EQ(dis.Symbols.Record(3).TrimmedName(), "B_07");

    // A pass from FFF0h stops when NextAddress reaches FFFFh, and one whose last
    // instruction runs past FFFFh stops there.
    dis.Symbols.ClearSymbols();
    Put(0xFFF0, std::vector<uint8_t>(15, 0x00));
    Put(0xFFFF, {0xC3});
    Put(0x0000, {0x30});
    dis.CreateSymbolsPass(PassAllKinds, 0xFFF0, 0xFFFF, 0);
    EXPECT_EQ(dis.Symbols.SymbolCount(), 0);
    Put(0xFFFE, {0xC3, 0x00});
    dis.CreateSymbolsPass(PassAllKinds, 0xFFF0, 0xFFFF, 0);
    ASSERT_EQ(dis.Symbols.SymbolCount(), 1);
    EXPECT_EQ(dis.Symbols.Record(1).TrimmedName(), "L_3000");
}

TEST_F(DisassemblerTest, StandardSequenceClassifiesByTheFirstKindAndMarksInstructionStarts) {
    // 0100: ld hl,0106h; jp 0106h; 0106: nop
    Put(0x100, {0x21, 0x06, 0x01, 0xC3, 0x06, 0x01, 0x00});
    dis.Symbols.AddSymbol("THERE", 0x106, 0, SymbolUnclassified);
    dis.Symbols.AddSymbol("AWAY", 0x2000, 0, SymbolUnclassified);
    int steps = 0;
    dis.CreateSymbolsSequence(0x100, 0x106, 0, [&steps] { ++steps; });
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(dis.Symbols.Record(1).Kind, SymbolLabel);  // labels are classified first
    EXPECT_TRUE(dis.Symbols.Record(1).Used);
    EXPECT_EQ(dis.Symbols.Record(2).Kind, SymbolUnclassified);
    EXPECT_FALSE(dis.Symbols.Record(2).Used);
    // The word operand finds THERE a label already and gets a word symbol of its own.
    ASSERT_EQ(dis.Symbols.SymbolCount(), 3);
    EXPECT_EQ(dis.Symbols.Record(3).TrimmedName(), "W_0106");
    EXPECT_TRUE(dis.MarkUsedMode);
    EXPECT_FALSE(dis.ClassifySymbolsMode);
}

TEST_F(DisassemblerTest, InitDisassemblerEmptiesTheTables) {
    dis.Symbols.AddSymbol("X", 1, 0, 0);
    dis.Areas.SetDataArea(1, 0, 10, 0);
    dis.Areas.RSTParameterTable[1] = 3;
    dis.PendingRSTBytes = 2;
    dis.ClassifySymbolsMode = true;
    dis.MarkUsedMode = true;
    dis.InitDisassembler();
    EXPECT_EQ(dis.Symbols.SymbolCount(), 0);
    EXPECT_FALSE(dis.Symbols.SymbolsLoaded);
    EXPECT_EQ(dis.Areas.DataAreaCount(), 0);
    EXPECT_EQ(dis.Areas.RSTParameterTable[1], 0);
    EXPECT_EQ(dis.PendingRSTBytes, 0);
    EXPECT_FALSE(dis.ClassifySymbolsMode);
    EXPECT_TRUE(dis.MarkUsedMode);  // left as it was
}

}  // namespace
}  // namespace navo::testing

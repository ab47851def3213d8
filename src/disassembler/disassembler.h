#pragma once
// The Z80, 8080/8085 and HD64180 disassembler with its symbol table, data areas and RST
// parameters. DisassembleInstruction turns the instruction at one address of one bank
// (or the four bytes of a trace record) into one line, in the Zilog set or in the
// Intel-style set that UseZilogMnemonics selects; both lines are always built, the
// Intel-style one first, so symbols are created and classified by the first build and
// found by the second. While symbols are loaded, operands without a symbol get one
// ("L_", "W_", "B_", "D_" and the value) and lines get a label column.
//
// Line layout (TAB written as ->): hex field, label column, ->mnemonic[, ->operands]:
//   C3 0001->jp->0100          21 0001->START->ld->hl,W_0100
// One object serves the whole program; calls are strictly sequential.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/machine.h"
#include "disassembler/data_areas.h"
#include "disassembler/symbol_table.h"

namespace navo {

// Selectors of CreateSymbolsPass.
enum SymbolPassSelector : int16_t {
    PassBytes = 1,
    PassWords = 2,
    PassLabels = 3,
    PassDisplacements = 4,
    PassBytesAndDisplacements = 14,
    PassWordsAndLabels = 23,
    PassAllKinds = 1234,
};

class Disassembler {
public:
    explicit Disassembler(const Machine& m) : m_(m) {}

    // ---- Entry ---------------------------------------------------------------------------
    // The line of the instruction at address (masked to 16 bits) in bank, read from memory
    // (traceIndex -1) or from the four bytes of trace slot traceIndex. NextAddress is then
    // the address after it. A bank above 15 or a trace slot outside 0 to 4095 is refused:
    // the result is "" and NextAddress the address after the one given.
    std::string DisassembleInstruction(int32_t address, int32_t traceIndex, int32_t bank);
    // Disassembles start to end of the bank from memory so that the operand kinds the
    // selector names create, classify or mark symbols. Stops at FFFFh, on a wrap, or when
    // ConsoleAbortFlag is set. A bank above 15 does nothing.
    void CreateSymbolsPass(int16_t selector, int32_t start, int32_t end, int32_t bank);
    // The standard sequence: labels, words, bytes, displacements while classifying, then
    // one pass of all kinds marking the symbols that stand at instruction starts as used.
    // `step` runs after each pass (the hex loader moves its progress bar there).
    template <typename Step>
    void CreateSymbolsSequence(int32_t start, int32_t end, int32_t bank, Step step);
    // Symbols, data areas and options cleared (machine initialisation).
    void InitDisassembler();

    // The last line built in each set by the entry (prefix included).
    std::string IntelLine;
    std::string ZilogLine;

    // ---- State ---------------------------------------------------------------------------
    bool ConsoleAbortFlag = false;
    uint8_t PrefixByte = 0;
    uint8_t SecondPrefixByte = 0;
    uint8_t OperationByte = 0;
    uint8_t DisplacementByte = 0;
    uint8_t OperandByte1 = 0;
    uint8_t OperandByte2 = 0;
    int32_t NextAddress = 0;
    int32_t FetchPosition = 0;
    int32_t StartAddress = 0;
    int32_t TraceIndex = -1;
    int16_t DisasmBank = 0;
    bool LabelSymbolsEnabled = true;
    bool WordSymbolsEnabled = true;
    bool ByteSymbolsEnabled = true;
    bool DisplacementSymbolsEnabled = true;
    bool MarkUsedMode = false;
    bool ClassifySymbolsMode = false;
    uint8_t PendingRSTBytes = 0;
    bool UseZilogMnemonics = true;

    SymbolTable Symbols;
    DataAreas Areas;

    // Reference search of the debug console: operands of the switched-on kinds are
    // recorded before, and independently of, the symbol lookup.
    bool SearchBytes = false;
    bool SearchDisplacements = false;
    bool SearchWords = false;
    bool SearchLabels = false;
    bool DataReferenceFound = false;
    bool LabelReferenceFound = false;
    int32_t FoundValue = 0;

    // ---- Byte fetch and operand texts ----------------------------------------------------
    uint8_t FetchDisasmByte();
    std::string SymbolizeByte(uint8_t value);
    std::string SymbolizeDisplacement(uint8_t value);
    std::string SymbolizeWord(uint8_t high, uint8_t low);
    std::string SymbolizeLabel(uint8_t high, uint8_t low);
    std::string SymbolizeLabelAddress(int32_t address);
    std::string LabelColumn(int32_t address);

    // ---- Line builders (the whole line from the state and the texts given) ---------------
    std::string FormatNoOperand(std::string_view m);
    std::string FormatFixedOperand(std::string_view m, std::string_view t);
    std::string FormatByteImmediate(std::string_view m);
    std::string FormatRegByteImmediate(std::string_view m, std::string_view r);
    std::string FormatByteRegOperand(std::string_view m, std::string_view r);
    std::string FormatPortInput(std::string_view m, std::string_view r);
    std::string FormatPortOutput(std::string_view m, std::string_view r);
    std::string FormatRegWordImmediate(std::string_view m, std::string_view r);
    // s: "I" Intel-style (mnemonic and address only), "Z" Zilog (with the register).
    std::string FormatLoadPairFromAddr(std::string_view m, std::string_view r, std::string_view s);
    std::string FormatStorePairToAddr(std::string_view m, std::string_view r, std::string_view s);
    std::string FormatLoadAccFromAddr(std::string_view m, std::string_view r, std::string_view s) {
        return FormatLoadPairFromAddr(m, r, s);
    }
    std::string FormatStoreAccToAddr(std::string_view m, std::string_view r, std::string_view s) {
        return FormatStorePairToAddr(m, r, s);
    }
    std::string FormatJumpTarget(std::string_view m);
    std::string FormatCondJumpTarget(std::string_view m, std::string_view c);
    std::string FormatRelativeJump(std::string_view m);
    std::string FormatCondRelativeJump(std::string_view m, std::string_view c);
    std::string FormatIndexedIntel(std::string_view m, std::string_view x);
    std::string FormatIndexedZilog(std::string_view m, std::string_view x);
    std::string FormatRegIndexedIntel(std::string_view m, std::string_view r, std::string_view x);
    std::string FormatRegIndexedZilog(std::string_view m, std::string_view r, std::string_view x);
    std::string FormatIndexedRegIntel(std::string_view m, std::string_view r, std::string_view x);
    std::string FormatIndexedRegZilog(std::string_view m, std::string_view r, std::string_view x);
    std::string FormatIndexedByteIntel(std::string_view m, std::string_view x);
    std::string FormatIndexedByteZilog(std::string_view m, std::string_view x);
    std::string FormatDataByteLine();
    std::string FormatPrefixedDataBytes();

    // ---- Groups: each returns the line without the prefix's two digits --------------------
    std::string DisassembleED();
    std::string DisassembleDD() { return DisassembleIndexed(0xDD); }
    std::string DisassembleFD() { return DisassembleIndexed(0xFD); }
    std::string DisassembleCB(uint8_t prefix);

private:
    enum class Operand { Byte, Displacement, Word, Label };
    std::string Symbolize(Operand kind, int32_t value);
    // The hex field and label column that start every line: H(Op) and the extra text.
    std::string Head(std::string_view extra);
    void DisassembleUnprefixed();
    std::string DisassembleIndexed(uint8_t prefix);

    const Machine& m_;
    // The two lines the last group routine built, without the prefix.
    std::string groupIntel_;
    std::string groupZilog_;
};

template <typename Step>
void Disassembler::CreateSymbolsSequence(int32_t start, int32_t end, int32_t bank, Step step) {
    MarkUsedMode = false;
    ClassifySymbolsMode = true;
    CreateSymbolsPass(PassLabels, start, end, bank);
    step();
    CreateSymbolsPass(PassWords, start, end, bank);
    step();
    CreateSymbolsPass(PassBytes, start, end, bank);
    step();
    CreateSymbolsPass(PassDisplacements, start, end, bank);
    ClassifySymbolsMode = false;
    MarkUsedMode = true;
    step();
    CreateSymbolsPass(PassAllKinds, start, end, bank);
    step();
}

// The text of one data byte: 'c' for 20h-7Eh, 'c'+128 for A0h-FEh, else two hex digits
// and "h".
std::string DataItem(uint8_t value);

}  // namespace navo

// Byte fetch, operand texts with symbol lookup and creation, the label column, and the
// builders of every line shape.
#include <string>

#include "core/util/number_format.h"
#include "disassembler/disassembler.h"

namespace navo {

namespace {

// Turns the bytes of one decoded instruction into its text line. FetchDisasmByte delivers bytes
// from memory or from a trace record and keeps NextAddress in step; the Format methods expect the
// operation, operand and displacement members to be filled already. Head writes the left part, hex
// field and label column, and operand values go through Symbolize, which answers with a name or
// with hex digits. Symbolize can also add a symbol or change its kind, so building a line may
// alter the symbol table, and the order of the calls matters.
constexpr char kTab = '\t';

// Hex digits of a byte, without an allocation.
void AppendHexByte(std::string& text, uint8_t value) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    text += kDigits[value >> 4];
    text += kDigits[value & 15];
}

// Adding up the sizes first means the text is allocated once. The pieces may be views of temporary
// strings, which live only until the calling expression ends, so they are copied here and never
// kept.
std::string Cat(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view p : pieces) size += p.size();
    std::string text;
    text.reserve(size);
    for (std::string_view p : pieces) text += p;
    return text;
}

}  // namespace

// Gives 41h as 'A', C1h as 'A'+128 and 0Dh as 0Dh.
std::string DataItem(uint8_t value) {
    if (value >= 0x20 && value <= 0x7E) return std::string("'") + static_cast<char>(value) + "'";
    if (value >= 0xA0 && value <= 0xFE) return std::string("'") + static_cast<char>(value - 0x80) + "'+128";
    std::string text;
    AppendHexByte(text, value);
    return text + "h";
}

uint8_t Disassembler::FetchDisasmByte() {
    uint8_t value;
    // An index of -1 selects memory, where the position wraps from FFFFh to 0. Any other value
    // selects a trace record, whose position wraps within four opcode bytes.
    if (TraceIndex == -1) {
        value = m_.Mem.At(static_cast<uint32_t>(FetchPosition), DisasmBank);
        FetchPosition = (FetchPosition + 1) & 0xFFFF;
    } else {
        value = m_.Trace.TraceRecords[static_cast<std::size_t>(TraceIndex)].Opcodes[static_cast<std::size_t>(FetchPosition & 3)];
        FetchPosition = (FetchPosition + 1) & 3;
    }
    // Advances for both sources, so after the last fetch it is the address behind the instruction.
    // The relative jumps compute their targets from it.
    NextAddress = (NextAddress + 1) & 0xFFFF;
    return value;
}

// The kind picks the flags, the symbol kind and the name prefix. A name of the value's own kind is
// preferred, then an unclassified one, then a newly made one; the hex digits are what remains.
std::string Disassembler::Symbolize(Operand kind, int32_t value) {
    bool search = false;
    bool enabled = false;
    int16_t symbolKind = SymbolUnclassified;
    const char* prefix = "";
    std::string text;
    switch (kind) {
        case Operand::Byte:
            search = SearchBytes, enabled = ByteSymbolsEnabled, symbolKind = SymbolByte, prefix = "B_";
            text = HexByte(value);
            break;
        case Operand::Displacement:
            search = SearchDisplacements, enabled = DisplacementSymbolsEnabled, symbolKind = SymbolDisplacement;
            prefix = "D_", text = HexByte(value);
            break;
        case Operand::Word:
            search = SearchWords, enabled = WordSymbolsEnabled, symbolKind = SymbolWord, prefix = "W_";
            text = HexWord(value);
            break;
        case Operand::Label:
            search = SearchLabels, enabled = LabelSymbolsEnabled, symbolKind = SymbolLabel, prefix = "L_";
            text = HexWord(value);
            break;
    }
    // Comes before the test of enabled, so a reference search also works with symbol names
    // switched off. FoundValue holds the latest value only: if displacement and byte are both
    // searched, the byte of an indexed instruction with both replaces the displacement.
    if (search) {
        (kind == Operand::Label ? LabelReferenceFound : DataReferenceFound) = true;
        FoundValue = value;
    }
    if (!enabled) return text;

    const auto bank = static_cast<uint8_t>(DisasmBank);
    int32_t index = Symbols.FindSymbolByValue(value, bank, symbolKind);
    if (index < 0) {
        // An unclassified symbol serves any kind of operand. In ClassifySymbolsMode its first use
        // fixes its kind, and a later operand of another kind no longer finds it here.
        index = Symbols.FindSymbolByValue(value, bank, SymbolUnclassified);
        if (index >= 0 && ClassifySymbolsMode) Symbols.SetKind(index, symbolKind);
    }
    if (index >= 0) return Symbols.Record(index).TrimmedName();
    if (Symbols.SymbolsLoaded) {
        // The word 8000h becomes W_8000. If the table does not take the new symbol, the operand
        // falls back to its digits, so no name is printed without an entry.
        std::string name = prefix + text;
        if (Symbols.AddSymbol(name, value, bank, symbolKind)) return name;
    }
    return text;
}

std::string Disassembler::SymbolizeByte(uint8_t value) { return Symbolize(Operand::Byte, value); }
std::string Disassembler::SymbolizeDisplacement(uint8_t value) { return Symbolize(Operand::Displacement, value); }
std::string Disassembler::SymbolizeWord(uint8_t high, uint8_t low) { return Symbolize(Operand::Word, high * 256 + low); }
std::string Disassembler::SymbolizeLabel(uint8_t high, uint8_t low) { return Symbolize(Operand::Label, high * 256 + low); }
std::string Disassembler::SymbolizeLabelAddress(int32_t address) { return Symbolize(Operand::Label, address & 0xFFFF); }

// Gives nothing without symbols, a lone tab when the address has no name, and a tab with the name
// otherwise. SaveDisassemblyFile counts on this difference when it cuts off the hex field.
std::string Disassembler::LabelColumn(int32_t address) {
    if (!Symbols.SymbolsLoaded) return {};
    const auto bank = static_cast<uint8_t>(DisasmBank);
    int32_t index = Symbols.FindSymbolByValue(address, bank, SymbolLabel);
    if (index < 0) index = Symbols.FindSymbolByValue(address, bank, SymbolWord);
    if (index < 0) index = Symbols.FindSymbolByValue(address, bank, SymbolUnclassified);
    if (index < 0) return std::string(1, kTab);
    // Marks just the symbol printed on this line; that keeps it out of the equate lists, since the
    // line itself defines it.
    if (MarkUsedMode) Symbols.SetUsed(index, true);
    return kTab + Symbols.Record(index).TrimmedName();
}

// Builds the operation byte, extra, the label column and a tab, as in "C3 0080", tab, START, tab.
// The extra text must hold two digits per byte and otherwise only blanks, because
// SaveDisassemblyFile derives the instruction length from this field.
std::string Disassembler::Head(std::string_view extra) {
    std::string text;
    text.reserve(48);
    AppendHexByte(text, OperationByte);
    text += extra;
    text += LabelColumn(StartAddress);
    text += kTab;
    return text;
}

namespace {
std::string Hex1(uint8_t a) {
    std::string text(" ");
    AppendHexByte(text, a);
    return text;
}
// The bytes stay in memory order with no blank between them, so the address 8000h shows as 0080.
std::string Hex2(uint8_t a, uint8_t b) {
    std::string text(" ");
    AppendHexByte(text, a);
    AppendHexByte(text, b);
    return text;
}
}  // namespace

std::string Disassembler::FormatNoOperand(std::string_view m) { return Head("") += m; }

// The operand text is printed as given, without a symbol lookup.
std::string Disassembler::FormatFixedOperand(std::string_view m, std::string_view t) {
    return Cat({Head(""), m, "\t", t});
}

std::string Disassembler::FormatByteImmediate(std::string_view m) {
    // The head is finished before the operand is looked up, here and in the methods below. An
    // instruction that jumps to itself therefore does not yet show a label that its own operand
    // creates.
    std::string head = Head(Hex1(OperandByte1));
    return Cat({head, m, "\t", SymbolizeByte(OperandByte1)});
}

std::string Disassembler::FormatRegByteImmediate(std::string_view m, std::string_view r) {
    std::string head = Head(Hex1(OperandByte1));
    return Cat({head, m, "\t", r, ",", SymbolizeByte(OperandByte1)});
}

std::string Disassembler::FormatByteRegOperand(std::string_view m, std::string_view r) {
    std::string head = Head(Hex1(OperandByte1));
    return Cat({head, m, "\t", SymbolizeByte(OperandByte1), ",", r});
}

std::string Disassembler::FormatPortInput(std::string_view m, std::string_view r) {
    std::string head = Head(Hex1(OperandByte1));
    // A port number is looked up as a byte, so it shares the B_ names with immediate values.
    return Cat({head, m, "\t", r, ",(", SymbolizeByte(OperandByte1), ")"});
}

std::string Disassembler::FormatPortOutput(std::string_view m, std::string_view r) {
    std::string head = Head(Hex1(OperandByte1));
    return Cat({head, m, "\t(", SymbolizeByte(OperandByte1), "),", r});
}

std::string Disassembler::FormatRegWordImmediate(std::string_view m, std::string_view r) {
    std::string head = Head(Hex2(OperandByte1, OperandByte2));
    // The low byte comes first in memory: operands 34h and 12h make 1234h.
    return Cat({head, m, "\t", r, ",", SymbolizeWord(OperandByte2, OperandByte1)});
}

std::string Disassembler::FormatLoadPairFromAddr(std::string_view m, std::string_view r, std::string_view s) {
    const bool intel = s == "I" || s == "i";
    if (!intel && s != "Z" && s != "z") return {};
    std::string head = Head(Hex2(OperandByte1, OperandByte2));
    const std::string w = SymbolizeWord(OperandByte2, OperandByte1);
    // The Intel form prints the address alone; r appears only in the Zilog form.
    if (intel) return Cat({head, m, "\t", w});
    return Cat({head, m, "\t", r, ",(", w, ")"});
}

std::string Disassembler::FormatStorePairToAddr(std::string_view m, std::string_view r, std::string_view s) {
    const bool intel = s == "I" || s == "i";
    if (!intel && s != "Z" && s != "z") return {};
    std::string head = Head(Hex2(OperandByte1, OperandByte2));
    const std::string w = SymbolizeWord(OperandByte2, OperandByte1);
    if (intel) return Cat({head, m, "\t", w});
    return Cat({head, m, "\t(", w, "),", r});
}

std::string Disassembler::FormatJumpTarget(std::string_view m) {
    std::string head = Head(Hex2(OperandByte1, OperandByte2));
    // The target is looked up as a label, so a new name starts with L_ and LabelColumn can find it
    // at the target's own line.
    return Cat({head, m, "\t", SymbolizeLabel(OperandByte2, OperandByte1)});
}

std::string Disassembler::FormatCondJumpTarget(std::string_view m, std::string_view c) {
    std::string head = Head(Hex2(OperandByte1, OperandByte2));
    return Cat({head, m, "\t", c, ",", SymbolizeLabel(OperandByte2, OperandByte1)});
}

std::string Disassembler::FormatRelativeJump(std::string_view m) {
    std::string head = Head(Hex1(OperandByte1));
    // The offset is signed and counts from the end of the instruction, so its byte must have been
    // fetched by now. At 8000h an offset of FEh gives 8002h - 2 = 8000h.
    const int32_t target = (NextAddress + static_cast<int8_t>(OperandByte1)) & 0xFFFF;
    return Cat({head, m, "\t", SymbolizeLabelAddress(target)});
}

std::string Disassembler::FormatCondRelativeJump(std::string_view m, std::string_view c) {
    std::string head = Head(Hex1(OperandByte1));
    // The mask wraps the target around memory: NextAddress 0002h with offset F0h, that is -16,
    // gives FFF2h.
    const int32_t target = (NextAddress + static_cast<int8_t>(OperandByte1)) & 0xFFFF;
    return Cat({head, m, "\t", c, ",", SymbolizeLabelAddress(target)});
}

std::string Disassembler::FormatIndexedIntel(std::string_view m, std::string_view x) {
    std::string head = Head(Hex1(DisplacementByte));
    return Cat({head, m, "\t", SymbolizeDisplacement(DisplacementByte), "(", x, ")"});
}

std::string Disassembler::FormatIndexedZilog(std::string_view m, std::string_view x) {
    std::string head = Head(Hex1(DisplacementByte));
    // The plus sign is fixed and the byte is passed unsigned. For FEh the name is D_FE, which
    // FormatEquateLine equates to -2, so the sum still comes out right.
    return Cat({head, m, "\t(", x, "+", SymbolizeDisplacement(DisplacementByte), ")"});
}

std::string Disassembler::FormatRegIndexedIntel(std::string_view m, std::string_view r, std::string_view x) {
    std::string head = Head(Hex1(DisplacementByte));
    return Cat({head, m, "\t", r, ",", SymbolizeDisplacement(DisplacementByte), "(", x, ")"});
}

std::string Disassembler::FormatRegIndexedZilog(std::string_view m, std::string_view r, std::string_view x) {
    std::string head = Head(Hex1(DisplacementByte));
    return Cat({head, m, "\t", r, ",(", x, "+", SymbolizeDisplacement(DisplacementByte), ")"});
}

std::string Disassembler::FormatIndexedRegIntel(std::string_view m, std::string_view r, std::string_view x) {
    std::string head = Head(Hex1(DisplacementByte));
    return Cat({head, m, "\t", SymbolizeDisplacement(DisplacementByte), "(", x, "),", r});
}

std::string Disassembler::FormatIndexedRegZilog(std::string_view m, std::string_view r, std::string_view x) {
    std::string head = Head(Hex1(DisplacementByte));
    return Cat({head, m, "\t(", x, "+", SymbolizeDisplacement(DisplacementByte), "),", r});
}

std::string Disassembler::FormatIndexedByteIntel(std::string_view m, std::string_view x) {
    // The displacement precedes the immediate byte in the hex field, as it does in the
    // instruction.
    std::string head = Head(Hex1(DisplacementByte) + Hex1(OperandByte1));
    // Looked up before the immediate byte, so new symbols enter the table in operand order.
    const std::string d = SymbolizeDisplacement(DisplacementByte);
    return Cat({head, m, "\t", d, "(", x, "),", SymbolizeByte(OperandByte1)});
}

std::string Disassembler::FormatIndexedByteZilog(std::string_view m, std::string_view x) {
    std::string head = Head(Hex1(DisplacementByte) + Hex1(OperandByte1));
    const std::string d = SymbolizeDisplacement(DisplacementByte);
    return Cat({head, m, "\t(", x, "+", d, "),", SymbolizeByte(OperandByte1)});
}

std::string Disassembler::FormatDataByteLine() { return Cat({Head(""), "DB\t", DataItem(OperationByte)}); }

std::string Disassembler::FormatPrefixedDataBytes() {
    // The prefix comes first, as in memory: DDh followed by 00h gives ']'+128,00h.
    return Cat({Head(""), "DB\t", DataItem(PrefixByte), ",", DataItem(OperationByte)});
}

}  // namespace navo

// The equate line of a symbol, as the disassembly files write the symbols that no
// instruction start carries.
#include <string>

#include "core/util/number_format.h"
#include "disassembler/symbol_table.h"

namespace navo {

namespace {

constexpr char kTab = '\t';

// The character comment: the printable character of the value, or of the value less
// 80h followed by "+128"; "!" and everything else get none.
std::string CharacterComment(int32_t v) {
    if (v >= 0x20 && v <= 0x7E && v != 0x21) return std::string("  '") + static_cast<char>(v) + "'";
    if (v >= 0xA0 && v <= 0xFE) return std::string("  '") + static_cast<char>(v - 0x80) + "'+128";
    return {};
}

int SignedWordOf(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
int SignedByteOf(int32_t v) { return static_cast<int8_t>(static_cast<uint8_t>(v)); }

}  // namespace

std::string SymbolTable::FormatEquateLine(int32_t index, int16_t style) const {
    if (index < 1 || index > SymbolCount() || (style != 0 && style != 1)) return {};
    const SymbolRecord& r = Record(index);
    const int32_t v = r.Value;
    const std::string name = r.TrimmedName();
    const std::string c = CharacterComment(v);
    // A leading zero keeps an assembler from reading A0h..FFh or A000h.. as a name.
    std::string zero = ((v >= 0xA0 && v <= 0xFF) || v >= 0xA000) ? "0" : "";
    if (r.Kind == SymbolByte && v >= 0xA0) zero = "0";

    std::string tail;
    switch (r.Kind) {
        case SymbolUnclassified:
            tail = zero + HexWord(v) + "h" + kTab + ";" + c + "  " + std::to_string(SignedWordOf(v));
            break;
        case SymbolByte:
            tail = zero + HexByte(v) + "h" + kTab + ";" + c + "  " + std::to_string(SignedByteOf(v));
            break;
        case SymbolWord:
            tail = zero + HexWord(v) + "h" + kTab + ";  " + std::to_string(SignedWordOf(v));
            break;
        case SymbolLabel:
            tail = zero + HexWord(v) + "h" + kTab + "; undefined label";
            break;
        case SymbolDisplacement:
            tail = std::to_string(SignedByteOf(v)) + kTab + ";  0" + HexByte(v) + "h" + c;
            break;
        default:
            break;
    }
    const std::string equate = name + kTab + "equ" + kTab + tail;
    if (style == 0) return equate;

    std::string valueColumn;
    if (r.Kind >= SymbolUnclassified && r.Kind <= SymbolLabel) {
        valueColumn = HexWord(v);
    } else if (r.Kind == SymbolDisplacement) {
        valueColumn = HexWord(SignedByteOf(v) & 0xFFFF);
    }
    return "      " + valueColumn + kTab + equate;
}

}  // namespace navo

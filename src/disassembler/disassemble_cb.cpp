// The CB page: rotates and shifts (the undocumented SLL included), BIT, RES and SET, on a
// register or on memory, plain (CB op) or indexed (DD CB d op, FD CB d op).
#include <array>
#include <string>

#include "disassembler/disassembler.h"
#include "disassembler/register_texts.h"

namespace navo {

namespace {

constexpr std::array<std::string_view, 8> kShiftIntel = {"rlcr", "rrcr", "rlar", "rrar", "slar", "srar", "sllr", "srlr"};
constexpr std::array<std::string_view, 8> kShiftZilog = {"rlc", "rrc", "rl", "rr", "sla", "sra", "sll", "srl"};
constexpr std::array<std::string_view, 4> kBitIntel = {"", "bit", "res", "bset"};
constexpr std::array<std::string_view, 4> kBitZilog = {"", "bit", "res", "set"};
constexpr std::array<std::string_view, 8> kBitNumber = {"0", "1", "2", "3", "4", "5", "6", "7"};

}  // namespace

// The prefix argument is not used: PrefixByte tells the plain form from the indexed ones.
std::string Disassembler::DisassembleCB(uint8_t) {
    const uint8_t op = OperationByte;
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
    std::string& I = groupIntel_;
    std::string& Z = groupZilog_;
    const std::string_view intelMnemonic = x == 0 ? kShiftIntel[y] : kBitIntel[x];
    const std::string_view zilogMnemonic = x == 0 ? kShiftZilog[y] : kBitZilog[x];

    if (z != 6 || (PrefixByte != 0xDD && PrefixByte != 0xFD)) {
        // A register operand, also in the undocumented indexed forms, or (hl).
        if (x == 0) {
            I = FormatFixedOperand(intelMnemonic, kRegIntel[z]);
            Z = FormatFixedOperand(zilogMnemonic, kRegZilog[z]);
        } else {
            const std::string bit = std::string(kBitNumber[y]) + ",";
            I = FormatFixedOperand(intelMnemonic, bit + std::string(kRegIntel[z]));
            Z = FormatFixedOperand(zilogMnemonic, bit + std::string(kRegZilog[z]));
        }
    } else {
        const std::string_view index = PrefixByte == 0xDD ? "ix" : "iy";
        if (x == 0) {
            I = FormatIndexedIntel(intelMnemonic, index);
            Z = FormatIndexedZilog(zilogMnemonic, index);
        } else {
            I = FormatRegIndexedIntel(intelMnemonic, kBitNumber[y], index);
            Z = FormatRegIndexedZilog(zilogMnemonic, kBitNumber[y], index);
        }
    }
    return UseZilogMnemonics ? Z : I;
}

}  // namespace navo

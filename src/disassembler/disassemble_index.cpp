// The DD and FD pages: the index registers IX and IY, their halves (the undocumented
// IXH, IXL, IYH, IYL forms), indexed memory operands, and the DD CB / FD CB page handed
// to the CB group. The two pages differ only in the register's texts.
#include <array>
#include <string>

#include "core/util/number_format.h"
#include "disassembler/disassembler.h"
#include "disassembler/register_texts.h"

namespace navo {

namespace {

// Decodes the opcodes behind a DD or FD prefix with one routine and two text tables, one for each
// index register. DisassembleIndexed picks the table from the prefix, splits OperationByte into
// fields and builds both lines in groupIntel_ and groupZilog_, from which DisassembleUnprefixed
// completes them. Moves and arithmetic follow from the fields, most other instructions from a
// switch on the whole opcode. A following CB byte leads on to DisassembleCB, after the
// displacement and the real opcode have been read.
struct IndexTexts {
    std::string_view Reg, High, Low;
    std::string_view Dad, Store, Load, Exchange, Jump, LoadSp;  // Intel-style mnemonics
    // Slot 2 holds the index register itself, where the unprefixed page has hl: 29h has y=5, y >>
    // 1 is 2, and the IX line reads "add ix,ix".
    std::array<std::string_view, 4> AddPairs;                   // operands of dad / add
    std::string_view ExSp, JpInd, SpInd;                        // Zilog operands
};

constexpr IndexTexts kIX = {"ix", "ixh", "ixl", "dadx", "sixd", "lixd", "xtix", "pcix", "spix",
                            {"bc", "de", "ix", "sp"}, "(sp),ix", "(ix)", "sp,ix"};
constexpr IndexTexts kIY = {"iy", "iyh", "iyl", "dady", "siyd", "liyd", "xtiy", "pciy", "spiy",
                            {"bc", "de", "iy", "sp"}, "(sp),iy", "(iy)", "sp,iy"};

constexpr std::array<std::string_view, 8> kAluIntel = {"add", "adc", "sub", "sbb", "ana", "xra", "ora", "cmp"};
constexpr std::array<std::string_view, 8> kAluZilog = {"add", "adc", "sub", "sbc", "and", "xor", "or", "cp"};
// Indexed by y like the two tables above: true where the Zilog line puts "a," before the operand.
constexpr std::array<bool, 8> kAluWithA = {true, true, false, true, false, false, false, false};

}  // namespace

// Expects the byte after the prefix in OperationByte. Any prefix other than DDh selects the IY
// texts. Displacement and operand bytes are fetched before the builders run, because those read
// them from the object.
std::string Disassembler::DisassembleIndexed(uint8_t prefix) {
    const IndexTexts& t = prefix == 0xDD ? kIX : kIY;
    const uint8_t op = OperationByte;
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
    std::string& I = groupIntel_;
    std::string& Z = groupZilog_;
    // A register text with h and l read as the index register's halves.
    auto half = [&t](int code) -> std::string_view {
        if (code == 4) return t.High;
        if (code == 5) return t.Low;
        // The other codes use the Zilog names, and callers put this text into the Intel-style
        // lines too, so both sets show the halves alike.
        return kRegZilog[static_cast<std::size_t>(code)];
    };
    auto fetchDisplacement = [this] { DisplacementByte = FetchDisasmByte(); };
    bool defined = true;

    if (op == 0xCB) {
        SecondPrefixByte = op;
        // On this page the displacement comes before the opcode: in DD CB 05 46 the 05 is the
        // displacement and 46h the operation. Swapping the two fetches would swap their meaning.
        DisplacementByte = FetchDisasmByte();
        OperationByte = FetchDisasmByte();
        DisassembleCB(prefix);
        const std::string second = HexByte(SecondPrefixByte);
        I = second + I;
        Z = second + Z;
        return UseZilogMnemonics ? Z : I;
    }

    if (x == 1) {
        if (z == 6 && y != 6) {
            fetchDisplacement();
            // With a memory operand the other register keeps its plain name, so kRegIntel and
            // kRegZilog are used instead of half: DD 66 loads h, not ixh. The same holds for the
            // stores below.
            I = FormatRegIndexedIntel("mov", kRegIntel[y], t.Reg);
            Z = FormatRegIndexedZilog("ld", kRegZilog[y], t.Reg);
        } else if (y == 6 && z != 6) {
            fetchDisplacement();
            I = FormatIndexedRegIntel("mov", kRegIntel[z], t.Reg);
            Z = FormatIndexedRegZilog("ld", kRegZilog[z], t.Reg);
        } else if (y == 4 || y == 5 || z == 4 || z == 5) {
            // Neither code can be 6 here, so no memory operand is involved and one text serves
            // both sets. 65h has y=4, z=5 and gives "ixh,ixl" after DD; 44h has y=0, z=4 and gives
            // "b,ixh".
            const std::string operand = std::string(half(y)) + "," + std::string(half(z));
            I = FormatFixedOperand("mov", operand);
            Z = FormatFixedOperand("ld", operand);
        } else {
            // The prefix changes nothing in a move that uses neither half nor memory, such as 41h,
            // so it is shown as data bytes. 76h ends here as well.
            defined = false;
        }
    } else if (x == 2) {
        if (z == 4 || z == 5) {
            // The operand half comes from z and the operation from y: 84h has y=0, z=4, which
            // after DD becomes "add a,ixh" in the Zilog set.
            I = FormatFixedOperand(kAluIntel[y], half(z));
            Z = FormatFixedOperand(kAluZilog[y], kAluWithA[y] ? "a," + std::string(half(z)) : std::string(half(z)));
        } else if (z == 6) {
            fetchDisplacement();
            I = FormatIndexedIntel(kAluIntel[y], t.Reg);
            Z = kAluWithA[y] ? FormatRegIndexedZilog(kAluZilog[y], "a", t.Reg) : FormatIndexedZilog(kAluZilog[y], t.Reg);
        } else {
            defined = false;
        }
    } else if (op >= 0xEA && op <= 0xF9) {
        I = FormatNoOperand(t.LoadSp);
        Z = FormatFixedOperand("ld", t.SpInd);
    } else {
        switch (op) {
            case 0x09: case 0x19: case 0x29: case 0x39: {
                const std::string_view pair = t.AddPairs[static_cast<std::size_t>(y >> 1)];
                I = FormatFixedOperand(t.Dad, pair);
                Z = FormatFixedOperand("add", std::string(t.Reg) + "," + std::string(pair));
                break;
            }
            case 0x21:
                // The word follows low byte first, as in the unprefixed page, so OperandByte1 is
                // the low half. The two address forms below read theirs the same way.
                OperandByte1 = FetchDisasmByte();
                OperandByte2 = FetchDisasmByte();
                I = FormatRegWordImmediate("lxi", t.Reg);
                Z = FormatRegWordImmediate("ld", t.Reg);
                break;
            case 0x22:
                OperandByte1 = FetchDisasmByte();
                OperandByte2 = FetchDisasmByte();
                I = FormatStorePairToAddr(t.Store, "", "I");
                Z = FormatStorePairToAddr("ld", t.Reg, "Z");
                break;
            case 0x2A:
                OperandByte1 = FetchDisasmByte();
                OperandByte2 = FetchDisasmByte();
                I = FormatLoadPairFromAddr(t.Load, "", "I");
                Z = FormatLoadPairFromAddr("ld", t.Reg, "Z");
                break;
            case 0x23:
                I = FormatFixedOperand("inx", t.Reg);
                Z = FormatFixedOperand("inc", t.Reg);
                break;
            case 0x2B:
                I = FormatFixedOperand("dcx", t.Reg);
                Z = FormatFixedOperand("dec", t.Reg);
                break;
            case 0x24: case 0x2C:
                // y is 4 for 24h and 5 for 2Ch, which half turns into the high and the low part.
                // The decrement and load-immediate rows use the same rule.
                I = FormatFixedOperand("inr", half(y));
                Z = FormatFixedOperand("inc", half(y));
                break;
            case 0x25: case 0x2D:
                I = FormatFixedOperand("dcr", half(y));
                Z = FormatFixedOperand("dec", half(y));
                break;
            case 0x26: case 0x2E:
                OperandByte1 = FetchDisasmByte();
                I = FormatRegByteImmediate("mvi", half(y));
                Z = FormatRegByteImmediate("ld", half(y));
                break;
            case 0x34:
                fetchDisplacement();
                I = FormatIndexedIntel("inr", t.Reg);
                Z = FormatIndexedZilog("inc", t.Reg);
                break;
            case 0x35:
                fetchDisplacement();
                I = FormatIndexedIntel("dcr", t.Reg);
                Z = FormatIndexedZilog("dec", t.Reg);
                break;
            case 0x36:
                // The displacement precedes the immediate byte: DD 36 05 7F stores 7Fh at ix+5.
                // The order of these two fetches decides which byte goes where.
                DisplacementByte = FetchDisasmByte();
                OperandByte1 = FetchDisasmByte();
                I = FormatIndexedByteIntel("mvi", t.Reg);
                Z = FormatIndexedByteZilog("ld", t.Reg);
                break;
            case 0xE1:
                I = FormatFixedOperand("pop", t.Reg);
                Z = FormatFixedOperand("pop", t.Reg);
                break;
            case 0xE5:
                I = FormatFixedOperand("push", t.Reg);
                Z = FormatFixedOperand("push", t.Reg);
                break;
            case 0xE3:
                I = FormatNoOperand(t.Exchange);
                Z = FormatFixedOperand("ex", t.ExSp);
                break;
            case 0xE9:
                I = FormatNoOperand(t.Jump);
                Z = FormatFixedOperand("jp", t.JpInd);
                break;
            default:
                defined = false;
        }
    }
    if (!defined) {
        // None of the undefined paths has fetched a further byte, so the line covers the prefix
        // and this opcode, and decoding resumes at the byte behind them.
        I = FormatPrefixedDataBytes();
        Z = FormatPrefixedDataBytes();
    }
    return UseZilogMnemonics ? Z : I;
}

}  // namespace navo

// The disassembler's entry, its unprefixed opcode table, the symbol passes and start-up.
#include <array>
#include <string>

#include "core/util/number_format.h"
#include "disassembler/disassembler.h"
#include "disassembler/register_texts.h"

namespace navo {

namespace {

// Decodes one instruction from memory or from a trace record into IntelLine and ZilogLine, and
// walks address ranges to create symbols. DisassembleInstruction checks its arguments, sets the
// fetch state and chooses between a data line and real decoding. DisassembleUnprefixed handles the
// main opcode page and passes prefixed opcodes to the group routines, whose lines it completes
// with the prefix digits. CreateSymbolsPass drives the same entry over a range with selected
// operand kinds switched on. State carries over between calls, notably PendingRSTBytes, so the
// order of calls affects the result.
constexpr std::array<std::string_view, 8> kRotateIntel = {"rlc", "rrc", "ral", "rar", "daa", "cma", "stc", "cmc"};
constexpr std::array<std::string_view, 8> kRotateZilog = {"rlca", "rrca", "rla", "rra", "daa", "cpl", "scf", "ccf"};
constexpr std::array<std::string_view, 8> kAluIntel = {"add", "adc", "sub", "sbb", "ana", "xra", "ora", "cmp"};
constexpr std::array<std::string_view, 8> kAluZilog = {"add", "adc", "sub", "sbc", "and", "xor", "or", "cp"};
// The immediate forms have mnemonics of their own in the Intel-style set. The Zilog set reuses
// kAluZilog for them, so there is no second Zilog table.
constexpr std::array<std::string_view, 8> kAluImmediateIntel = {"adi", "aci", "sui", "sbi", "ani", "xri", "ori", "cpi"};
constexpr std::array<std::string_view, 8> kReturnIntel = {"rnz", "rz", "rnc", "rc", "rpo", "rpe", "rp", "rm"};
constexpr std::array<std::string_view, 8> kJumpIntel = {"jnz", "jz", "jnc", "jc", "jpo", "jpe", "jp", "jm"};
constexpr std::array<std::string_view, 8> kCallIntel = {"cnz", "cz", "cnc", "cc", "cpo", "cpe", "cp", "cm"};
// Four entries, because relative jumps exist just for the first four conditions. The index is y -
// 4, not y.
constexpr std::array<std::string_view, 4> kRelativeIntel = {"jrnz", "jrz", "jrnc", "jrc"};
constexpr std::array<std::string_view, 8> kRestartIntel = {"0", "1", "2", "3", "4", "5", "6", "7"};
// The Zilog operand is the restart address, eight times the Intel-style number: index 5 is "5" in
// one table and "28h" in the other.
constexpr std::array<std::string_view, 8> kRestartZilog = {"0h", "8h", "10h", "18h", "20h", "28h", "30h", "38h"};
// Zilog operand of the ALU rows: "a," in front for add, adc and sbc.
constexpr std::array<bool, 8> kAluWithA = {true, true, false, true, false, false, false, false};

}  // namespace

// Prepares the fetch state, reads the opcode and picks data line or instruction. The results stay
// in the object as well as in the return value: IntelLine, ZilogLine, NextAddress and the byte
// fields describe this instruction until the next accepted call.
std::string Disassembler::DisassembleInstruction(int32_t address, int32_t traceIndex, int32_t bank) {
    address &= 0xFFFF;
    if (bank < 0 || bank > 15 || traceIndex < -1 || traceIndex >= static_cast<int32_t>(kTraceSlots)) {
        // A refused call moves NextAddress on by one, so a loop that follows it still advances;
        // FFFFh wraps to 0. IntelLine and ZilogLine keep the texts of the last accepted call.
        NextAddress = (address + 1) & 0xFFFF;
        return {};
    }
    DisasmBank = static_cast<int16_t>(bank);
    TraceIndex = traceIndex;
    NextAddress = address;
    StartAddress = address;
    // In memory the position is an address; in a trace record it is an index into the record's
    // bytes and starts at 0. NextAddress starts at the real address in both cases. These fields
    // must be set before the first fetch below.
    FetchPosition = traceIndex == -1 ? address : 0;
    OperationByte = FetchDisasmByte();

    // The opcode byte has already been fetched, so a data line covers exactly that one byte. This
    // test comes first, so a byte inside a data area does not use up a pending RST parameter.
    if (Areas.IsDataArea(StartAddress, static_cast<uint8_t>(DisasmBank))) {
        IntelLine = FormatDataByteLine();
        ZilogLine = IntelLine;
    } else if (PendingRSTBytes > 0) {
        // Parameter bytes behind an RST are shown as data, one for each call. With a count of 2
        // left by the RST, the next two calls outside data areas give data lines and the third
        // decodes again. This works only if the calls follow the program in address order.
        IntelLine = FormatDataByteLine();
        ZilogLine = IntelLine;
        --PendingRSTBytes;
    } else {
        DisassembleUnprefixed();
    }
    return UseZilogMnemonics ? ZilogLine : IntelLine;
}

// Fills IntelLine and ZilogLine from OperationByte. The fields select a row, operand bytes are
// fetched where the row has them, and most rows return at once. Falling out of the last switch
// means a prefix, which is handled at the end.
void Disassembler::DisassembleUnprefixed() {
    const uint8_t op = OperationByte;
    // C2h is 11 000 010, so x=3, y=0, z=2: a conditional jump with condition 0, "jnz" or "jp" with
    // the first condition. p and q split y where a row works on register pairs.
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
    std::string& I = IntelLine;
    std::string& Z = ZilogLine;
    const bool is8080 = m_.InstructionSet == InstructionSet8080;

    // The Z80-only rows of the 8080/8085.
    if (is8080) {
        if (op == 0x08 || op == 0x10 || op == 0x18 || op == 0x28 || op == 0x38 || op == 0xCB || op == 0xDD ||
            op == 0xED || op == 0xFD) {
            // No operand is fetched for these, so 18h followed by 05h gives a one-byte DB line,
            // and 05h is decoded as the next instruction. Returning here also keeps the 8080
            // setting away from the prefix code below.
            I = FormatFixedOperand("DB", HexByte(op));
            Z = FormatFixedOperand("DB", HexByte(op));
            return;
        }
        // These two are one-byte instructions on this setting, but relative jumps with a
        // displacement on the Z80, so they must be caught before the x == 0 rows fetch a second
        // byte.
        if (op == 0x20 || op == 0x30) {
            I = FormatNoOperand(op == 0x20 ? "rim" : "sim");
            Z = FormatNoOperand(op == 0x20 ? "rim" : "sim");
            return;
        }
    }

    if (x == 1) {
        // The pattern would read as a move from memory to memory, which does not exist; the
        // processor uses this code for halt. It has to be tested before the general move, where y
        // is the destination and z the source.
        if (op == 0x76) {
            I = FormatNoOperand("hlt");
            Z = FormatNoOperand("halt");
        } else {
            I = FormatFixedOperand("mov", std::string(kRegIntel[y]) + "," + std::string(kRegIntel[z]));
            Z = FormatFixedOperand("ld", std::string(kRegZilog[y]) + "," + std::string(kRegZilog[z]));
        }
        return;
    }
    if (x == 2) {
        I = FormatFixedOperand(kAluIntel[y], kRegIntel[z]);
        // Zilog writes the accumulator for some operations and leaves it out for others: 80h has
        // y=0 and becomes "add a,b", 90h has y=2 and becomes "sub b".
        Z = FormatFixedOperand(kAluZilog[y], kAluWithA[y] ? "a," + std::string(kRegZilog[z]) : std::string(kRegZilog[z]));
        return;
    }

    // Operands are fetched once, although two lines are built from them. The builders take them
    // from OperandByte1 and OperandByte2, so the fetch has to precede both; a second fetch would
    // move NextAddress too far.
    auto fetchByte = [this] { OperandByte1 = FetchDisasmByte(); };
    auto fetchWord = [this] {
        OperandByte1 = FetchDisasmByte();
        OperandByte2 = FetchDisasmByte();
    };

    if (x == 0) {
        switch (z) {
            case 0:
                if (y == 0) {
                    I = FormatNoOperand("nop");
                    Z = FormatNoOperand("nop");
                } else if (y == 1) {
                    I = FormatNoOperand("exaf");
                    Z = FormatFixedOperand("ex", "af,af'");
                } else if (y == 2) {
                    fetchByte();
                    I = FormatRelativeJump("djnz");
                    Z = FormatRelativeJump("djnz");
                } else if (y == 3) {
                    fetchByte();
                    I = FormatRelativeJump("jmpr");
                    Z = FormatRelativeJump("jr");
                } else {
                    fetchByte();
                    // y runs from 4 to 7 here, so 20h gives index 0 and "jrnz", and 38h gives
                    // index 3 and "jrc".
                    I = FormatRelativeJump(kRelativeIntel[static_cast<std::size_t>(y - 4)]);
                    Z = FormatCondRelativeJump("jr", kCondition[static_cast<std::size_t>(y - 4)]);
                }
                return;
            case 1:
                // The low bit of y separates two instructions on the same pair: 21h has p=2, q=0
                // and loads a word into hl, 29h has p=2, q=1 and adds hl to hl.
                if (q == 0) {
                    fetchWord();
                    I = FormatRegWordImmediate("lxi", kPair[p]);
                    Z = FormatRegWordImmediate("ld", kPair[p]);
                } else {
                    I = FormatFixedOperand("dad", kPair[p]);
                    Z = FormatFixedOperand("add", "hl," + std::string(kPair[p]));
                }
                return;
            case 2:
                // y 0 to 3 go through bc or de and take no operand bytes, with p choosing the
                // pair: 12h has y=2, so p=1 and "(de),a". y 4 to 7 carry a two-byte address that
                // must be fetched first.
                switch (y) {
                    case 0:
                    case 2:
                        // The two forms written out: building them from kPair draws a false
                        // -Wrestrict from GCC 12 at -O3.
                        I = FormatFixedOperand("stax", kPair[p]);
                        Z = FormatFixedOperand("ld", p == 0 ? "(bc),a" : "(de),a");
                        return;
                    case 1:
                    case 3:
                        I = FormatFixedOperand("ldax", kPair[p]);
                        Z = FormatFixedOperand("ld", p == 0 ? "a,(bc)" : "a,(de)");
                        return;
                    case 4:
                        fetchWord();
                        I = FormatStorePairToAddr("shld", "", "I");
                        Z = FormatStorePairToAddr("ld", "hl", "Z");
                        return;
                    case 5:
                        fetchWord();
                        I = FormatLoadPairFromAddr("lhld", "", "I");
                        Z = FormatLoadPairFromAddr("ld", "hl", "Z");
                        return;
                    case 6:
                        fetchWord();
                        I = FormatStoreAccToAddr("sta", "", "I");
                        Z = FormatStoreAccToAddr("ld", "a", "Z");
                        return;
                    default:
                        fetchWord();
                        I = FormatLoadAccFromAddr("lda", "", "I");
                        Z = FormatLoadAccFromAddr("ld", "a", "Z");
                        return;
                }
            case 3:
                I = FormatFixedOperand(q == 0 ? "inx" : "dcx", kPair[p]);
                Z = FormatFixedOperand(q == 0 ? "inc" : "dec", kPair[p]);
                return;
            case 4:
                I = FormatFixedOperand("inr", kRegIntel[y]);
                Z = FormatFixedOperand("inc", kRegZilog[y]);
                return;
            case 5:
                I = FormatFixedOperand("dcr", kRegIntel[y]);
                Z = FormatFixedOperand("dec", kRegZilog[y]);
                return;
            case 6:
                fetchByte();
                I = FormatRegByteImmediate("mvi", kRegIntel[y]);
                Z = FormatRegByteImmediate("ld", kRegZilog[y]);
                return;
            default:
                I = FormatNoOperand(kRotateIntel[y]);
                Z = FormatNoOperand(kRotateZilog[y]);
                return;
        }
    }

    // x == 3
    switch (z) {
        // The Intel-style name contains the condition, so it has no operand; Zilog names the
        // condition separately. The conditional jumps and calls below split the same way.
        case 0:
            I = FormatNoOperand(kReturnIntel[y]);
            Z = FormatFixedOperand("ret", kCondition[y]);
            return;
        case 1:
            if (q == 0) {
                // The stack instructions have their own pair tables because p=3 means the
                // accumulator with the flags here, not sp as in kPair.
                I = FormatFixedOperand("pop", kPushPairIntel[p]);
                Z = FormatFixedOperand("pop", kPushPairZilog[p]);
            } else if (p == 0) {
                I = FormatNoOperand("ret");
                Z = FormatNoOperand("ret");
            } else if (p == 1) {
                I = FormatNoOperand("exx");
                Z = FormatNoOperand("exx");
            } else if (p == 2) {
                I = FormatNoOperand("pchl");
                Z = FormatFixedOperand("jp", "(hl)");
            } else {
                I = FormatNoOperand("sphl");
                Z = FormatFixedOperand("ld", "sp,hl");
            }
            return;
        case 2:
            fetchWord();
            I = FormatJumpTarget(kJumpIntel[y]);
            Z = FormatCondJumpTarget("jp", kCondition[y]);
            return;
        case 3:
            switch (y) {
                case 0:
                    fetchWord();
                    I = FormatJumpTarget("jmp");
                    Z = FormatJumpTarget("jp");
                    return;
                case 1:
                    break;  // CB prefix, below
                case 2:
                    fetchByte();
                    // The port number is the only operand in the Intel-style line; the Zilog line
                    // also names the accumulator, which is implied in the opcode.
                    I = FormatByteImmediate("out");
                    Z = FormatPortOutput("out", "a");
                    return;
                case 3:
                    fetchByte();
                    I = FormatByteImmediate("in");
                    Z = FormatPortInput("in", "a");
                    return;
                case 4:
                    I = FormatNoOperand("xthl");
                    Z = FormatFixedOperand("ex", "(sp),hl");
                    return;
                case 5:
                    I = FormatNoOperand("xchg");
                    Z = FormatFixedOperand("ex", "de,hl");
                    return;
                case 6:
                    I = FormatNoOperand("di");
                    Z = FormatNoOperand("di");
                    return;
                default:
                    I = FormatNoOperand("ei");
                    Z = FormatNoOperand("ei");
                    return;
            }
            // Reached for CBh alone, since the other seven rows return. The inner break left just
            // the inner switch, and this one leaves the outer switch for the prefix code.
            break;
        case 4:
            fetchWord();
            I = FormatJumpTarget(kCallIntel[y]);
            Z = FormatCondJumpTarget("call", kCondition[y]);
            return;
        case 5:
            // q=0 gives the four pushes. With q=1, p=0 is the plain call at CDh, and p 1 to 3 are
            // DDh, EDh and FDh.
            if (q == 0) {
                I = FormatFixedOperand("push", kPushPairIntel[p]);
                Z = FormatFixedOperand("push", kPushPairZilog[p]);
                return;
            }
            if (p == 0) {
                fetchWord();
                I = FormatJumpTarget("call");
                Z = FormatJumpTarget("call");
                return;
            }
            break;  // DD, ED, FD prefixes, below
        case 6:
            fetchByte();
            I = FormatByteImmediate(kAluImmediateIntel[y]);
            // C6h has y=0 and shows the accumulator before the immediate byte; FEh has y=7 and
            // shows the byte alone.
            Z = kAluWithA[y] ? FormatRegByteImmediate(kAluZilog[y], "a") : FormatByteImmediate(kAluZilog[y]);
            return;
        default:
            I = FormatFixedOperand("rst", kRestartIntel[y]);
            Z = FormatFixedOperand("rst", kRestartZilog[y]);
            // Sets how many bytes behind this restart the following calls show as data. The entry
            // is chosen by restart number, so FFh uses entry 7. A count of 0 lets the next byte
            // decode normally.
            PendingRSTBytes = Areas.RSTParameterTable[static_cast<std::size_t>(y)];
            return;
    }

    // The prefix groups.
    PrefixByte = op;
    // The group routines look for their opcode in OperationByte, so the prefix there is
    // overwritten. The local op still holds the prefix, for the switch and for the hex digits
    // below.
    OperationByte = FetchDisasmByte();
    // Only CBh, DDh, EDh and FDh get this far, so the default case stands for FDh. The returned
    // text is ignored because both lines are needed, and they are in groupIntel_ and groupZilog_.
    switch (op) {
        case 0xCB: DisassembleCB(0); break;
        case 0xDD: DisassembleDD(); break;
        case 0xED: DisassembleED(); break;
        default: DisassembleFD(); break;
    }
    const std::string prefix = HexByte(op);
    // The group lines start at the byte after the prefix, so its digits go in front to complete
    // the hex field.
    I = prefix + groupIntel_;
    Z = prefix + groupZilog_;
}

// Runs the disassembler for its effect on the symbols and ignores the returned lines. IntelLine,
// ZilogLine, NextAddress and the other decoding state are overwritten on the way. With end below
// start nothing is disassembled, but symbols still count as loaded.
void Disassembler::CreateSymbolsPass(int16_t selector, int32_t start, int32_t end, int32_t bank) {
    if (bank < 0 || bank > 15 || start < 0 || start > 0xFFFF) return;
    if (end > 0xFFFF) end = 0xFFFF;
    LabelSymbolsEnabled = WordSymbolsEnabled = ByteSymbolsEnabled = DisplacementSymbolsEnabled = false;
    switch (selector) {
        case PassBytes: ByteSymbolsEnabled = true; break;
        case PassWords: WordSymbolsEnabled = true; break;
        case PassLabels: LabelSymbolsEnabled = true; break;
        case PassDisplacements: DisplacementSymbolsEnabled = true; break;
        case PassBytesAndDisplacements: ByteSymbolsEnabled = DisplacementSymbolsEnabled = true; break;
        case PassWordsAndLabels: WordSymbolsEnabled = LabelSymbolsEnabled = true; break;
        // PassAllKinds has no case of its own and lands here, as does any selector not listed
        // above.
        default: LabelSymbolsEnabled = WordSymbolsEnabled = ByteSymbolsEnabled = DisplacementSymbolsEnabled = true;
    }
    // Set before the loop, because operands get symbols only while symbols are loaded.
    Symbols.SymbolsLoaded = true;
    int32_t address = start;
    while (address <= end && !ConsoleAbortFlag) {
        DisassembleInstruction(address, -1, bank);
        const int32_t next = NextAddress;
        // A smaller next address means the instruction ran over the top of memory: three bytes at
        // FFFEh lead to 0001h. Without this test the loop would start again from the bottom and
        // might not end. The last instruction may also reach beyond end, since only its start is
        // compared.
        if (next == 0xFFFF || next < address) break;
        address = next;
    }
    // Ordinary disassembly afterwards works with the four kinds switched on, whatever the flags
    // were before the pass.
    LabelSymbolsEnabled = WordSymbolsEnabled = ByteSymbolsEnabled = DisplacementSymbolsEnabled = true;
}

// Returns the symbols, areas and decoding options to their starting state. ConsoleAbortFlag,
// MarkUsedMode and UseZilogMnemonics are not touched and keep their values.
void Disassembler::InitDisassembler() {
    Symbols.ClearSymbols();
    Areas.ClearDataAreas();
    Areas.ClearRSTParameters();
    LabelSymbolsEnabled = WordSymbolsEnabled = ByteSymbolsEnabled = DisplacementSymbolsEnabled = true;
    ClassifySymbolsMode = false;
    // A count left over from an earlier RST would turn the first bytes of the next disassembly
    // into data lines.
    PendingRSTBytes = 0;
    SearchBytes = SearchDisplacements = SearchWords = SearchLabels = false;
}

}  // namespace navo

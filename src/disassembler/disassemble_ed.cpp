// The ED page: block transfers and compares, 16-bit arithmetic with carry, pair loads
// and stores through an address, port I/O through C, interrupt modes, and the HD64180
// additions (IN0, OUT0, TST, TSTIO, MLT, SLP, OTIM and its kin).
#include <array>
#include <string>

#include "disassembler/disassembler.h"
#include "disassembler/register_texts.h"

namespace navo {

namespace {

// Turns the byte after an ED prefix into two lines, one in each mnemonic set. The byte is split
// into bit fields: regular rows follow from the fields, and irregular ones are looked up by exact
// value in two tables. DisassembleED expects that byte in OperationByte, fetches further operand
// bytes before it builds any text, and leaves both lines without the prefix in groupIntel_ and
// groupZilog_, where DisassembleUnprefixed picks them up.
constexpr std::array<std::string_view, 4> kStorePairIntel = {"sbcd", "sded", "shld", "sspd"};
constexpr std::array<std::string_view, 4> kLoadPairIntel = {"lbcd", "lded", "lhld", "lspd"};

struct BlockRow {
    uint8_t Op;
    std::string_view Intel;
    std::string_view Zilog;
};
// The no-operand rows outside the regular blocks.
constexpr std::array<BlockRow, 26> kNoOperandRows = {{
    {0x44, "neg", "neg"},       {0x45, "retn", "retn"},     {0x4D, "reti", "reti"},
    {0x67, "rrd", "rrd"},       {0x6F, "rld", "rld"},       {0x76, "slp", "sleep"},
    {0x83, "outim", "otim"},    {0x8B, "outdm", "otdm"},    {0x93, "outimr", "otimr"},
    {0x9B, "outdmr", "otdmr"},  {0xA0, "ldi", "ldi"},       {0xA1, "cci", "cpi"},
    {0xA2, "ini", "ini"},       {0xA3, "outi", "outi"},     {0xA8, "ldd", "ldd"},
    {0xA9, "ccd", "cpd"},       {0xAA, "ind", "ind"},       {0xAB, "outd", "outd"},
    {0xB0, "ldir", "ldir"},     {0xB1, "ccir", "cpir"},     {0xB2, "inir", "inir"},
    {0xB3, "outir", "otir"},    {0xB8, "lddr", "lddr"},     {0xB9, "ccdr", "cpdr"},
    {0xBA, "indr", "indr"},     {0xBB, "outdr", "otdr"},
}};

// The Intel-style name already contains the operand, so it goes through FormatNoOperand, while the
// Zilog form needs name and operand apart: 47h is "stai" in one set and "ld" with "i,a" in the
// other.
struct FixedRow {
    uint8_t Op;
    std::string_view Intel;  // no operand
    std::string_view Zilog;
    std::string_view ZilogOperand;
};
constexpr std::array<FixedRow, 7> kModeRows = {{
    {0x46, "im0", "im", "0"},    {0x56, "im1", "im", "1"},    {0x5E, "im2", "im", "2"},
    {0x47, "stai", "ld", "i,a"}, {0x4F, "star", "ld", "r,a"}, {0x57, "ldai", "ld", "a,i"},
    {0x5F, "ldar", "ld", "a,r"},
}};

}  // namespace

std::string Disassembler::DisassembleED() {
    // The fields cut the byte as xx yyy zzz, with y cut again into pp q. 4Ah is 01 001 010, so
    // x=1, y=1, z=2, p=0, q=1, which selects "dadc" and "adc" on the first pair.
    const uint8_t op = OperationByte;
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
    std::string& I = groupIntel_;
    std::string& Z = groupZilog_;
    bool defined = true;

    if (x == 0) {
        if (z == 0) {
            OperandByte1 = FetchDisasmByte();
            I = FormatRegByteImmediate("inp0", kRegIntel[y]);
            Z = FormatRegByteImmediate("in0", kRegZilog[y]);
        } else if (z == 1) {
            OperandByte1 = FetchDisasmByte();
            I = FormatByteRegOperand("out0", kRegIntel[y]);
            Z = FormatByteRegOperand("out0", kRegZilog[y]);
        } else if (z == 4) {
            I = FormatFixedOperand("tst", kRegIntel[y]);
            Z = FormatFixedOperand("tst", kRegZilog[y]);
        } else {
            defined = false;
        }
    } else if (x == 1 && z <= 3) {
        // Here y names a register for z 0 and 1, while for z 2 and 3 its low bit q picks the
        // operation and p the pair.
        switch (z) {
            case 0:
                I = FormatFixedOperand("inp", kRegIntel[y]);
                Z = FormatFixedOperand("in", std::string(kRegZilog[y]) + ",(c)");
                break;
            case 1:
                I = FormatFixedOperand("outp", kRegIntel[y]);
                Z = FormatFixedOperand("out", "(c)," + std::string(kRegZilog[y]));
                break;
            case 2:
                I = FormatFixedOperand(q == 0 ? "dsbc" : "dadc", kPair[p]);
                Z = FormatFixedOperand(q == 0 ? "sbc" : "adc", "hl," + std::string(kPair[p]));
                break;
            default:
                // The address follows low byte first, so OperandByte1 is its low half. Both bytes
                // must be fetched before the first builder runs, since the builders take them from
                // the object.
                OperandByte1 = FetchDisasmByte();
                OperandByte2 = FetchDisasmByte();
                if (q == 0) {
                    // The register text is empty because the Intel-style mnemonic already names
                    // the pair: 43h gives p=0 and "sbcd", 7Bh gives p=3, q=1 and "lspd".
                    I = FormatStorePairToAddr(kStorePairIntel[p], "", "I");
                    Z = FormatStorePairToAddr("ld", kPair[p], "Z");
                } else {
                    I = FormatLoadPairFromAddr(kLoadPairIntel[p], "", "I");
                    Z = FormatLoadPairFromAddr("ld", kPair[p], "Z");
                }
                break;
        }
    } else if (x == 1 && z == 4 && q == 1) {
        // Requiring q == 1 limits this row to 4Ch, 5Ch, 6Ch and 7Ch. 44h, 64h and 74h share x and
        // z but have q=0, so they fall to the later tests.
        I = FormatFixedOperand("mult", kPair[p]);
        Z = FormatFixedOperand("mult", kPair[p]);
    } else if (op == 0x64 || op == 0x74) {
        OperandByte1 = FetchDisasmByte();
        I = FormatByteImmediate(op == 0x64 ? "tsti" : "tstio");
        Z = FormatByteImmediate(op == 0x64 ? "tst" : "tstio");
    } else {
        // Undefined until a row matches. No opcode occurs twice within or across the two tables,
        // so at most one row writes the lines and the loops need no break.
        defined = false;
        for (const FixedRow& row : kModeRows) {
            if (row.Op != op) continue;
            I = FormatNoOperand(row.Intel);
            Z = FormatFixedOperand(row.Zilog, row.ZilogOperand);
            defined = true;
        }
        for (const BlockRow& row : kNoOperandRows) {
            if (row.Op != op) continue;
            I = FormatNoOperand(row.Intel);
            Z = FormatNoOperand(row.Zilog);
            defined = true;
        }
    }
    if (!defined) {
        // The paths that end here have fetched no operand, so the line covers just the prefix and
        // this opcode, and the next byte starts a line of its own.
        I = FormatPrefixedDataBytes();
        Z = FormatPrefixedDataBytes();
    }
    return UseZilogMnemonics ? Z : I;
}

}  // namespace navo

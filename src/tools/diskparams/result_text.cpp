/*
 * Turns a finished DiskParamVars record into display strings, reading the record without changing
 * it. MakeResultTexts is the entry point: it formats the numbers through FormatHexDec, the two
 * allocation bytes through ByteText, and asks OutputBlock for the text to copy. The calculations
 * must have run first, since nothing is recomputed here.
 */
#include "tools/diskparams/result_text.h"

#include "core/util/join.h"
#include "core/util/number_format.h"

namespace tolva {
namespace {

constexpr const char* kParagraph = "\r\n\r\n";

// The texts here are joined where a sum would begin with a literal ("(" + a text), which
// draws a false -Wrestrict from GCC 12 at -O3.
std::string ByteText(uint8_t value) { return navo::Join({"(", navo::BinByte(value), ") ", navo::HexByte0x(value)}); }

// The twelve DPB fields in the order a BIOS declares them.
std::array<int32_t, 12> DpbFields(const DiskParamVars& v) {
    // The order is what the reader of the block relies on; with the defaults the decimal line is
    // 26,3,7,0,242,63,192,0,16,2,0,0.
    return {v.SPT, v.BSH, v.BLM, v.EXM, v.DSM, v.DRM, v.AL0, v.AL1, v.CKS, v.OFF, v.PSH, v.PHM};
}

}  // namespace

std::string FormatHexDec(int32_t n) { return navo::Join({"(", std::to_string(n), ") ", navo::HexByte0x(n)}); }

std::string TableText(const std::vector<int32_t>& table) {
    // A table collapsed to base 1 gives "+1"; an empty table falls through the loop and gives an
    // empty string.
    if (table.size() == 1) return navo::Join({"+", std::to_string(table.front())});
    std::string text;
    for (size_t i = 0; i < table.size(); ++i) {
        if (i > 0) text += ",";
        text += std::to_string(table[i]);
    }
    return text;
}

std::string OutputBlock(const DiskParamVars& v) {
    std::string block = "PXLT=" + TableText(v.PXLT);
    // With one record per sector the logical walk would give the same entries as the physical one,
    // so it is left out.
    if (v.RecordsPerSector != 1) block += kParagraph + std::string("LXLT=") + TableText(v.LXLT);

    const auto fields = DpbFields(v);
    std::string decimal;
    std::string hex;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            decimal += ",";
            hex += ",";
        }
        decimal += std::to_string(fields[i]);
        hex += navo::HexByte0x(fields[i]);
    }
    block += kParagraph + std::string("DPB=") + decimal;
    block += kParagraph + std::string("DPB=") + hex;
    block += kParagraph + std::string("CSV=") + navo::HexByte0x(v.CSVSize);
    block += kParagraph + std::string("ALV=") + navo::HexByte0x(v.ALVSize);
    return block;
}

ResultTexts MakeResultTexts(const DiskParamVars& v) {
    ResultTexts t;
    t.ALV = {ByteText(v.AL0), ByteText(v.AL1)};
    t.CKS = FormatHexDec(v.CKS);
    t.DRM = FormatHexDec(v.DRM);
    t.SPT = FormatHexDec(v.SPT);
    t.PSH = FormatHexDec(v.PSH);
    t.PHM = FormatHexDec(v.PHM);
    t.BSH = FormatHexDec(v.BSH);
    t.BLM = FormatHexDec(v.BLM);
    t.DSM = FormatHexDec(v.DSM);
    t.EXM = FormatHexDec(v.EXM);
    t.DataTracks = std::to_string(v.DataTracks);
    // This text comes from ReservedTracks while the block takes OFF, so the two agree only while
    // both fields hold the same number.
    t.OFF = std::to_string(v.ReservedTracks);
    t.DiskSize = std::to_string(v.DiskSize);
    t.CapacityUsed = std::to_string(v.CapacityUsed);
    t.TotalSectors = std::to_string(v.TotalSectors);
    t.TotalRecords = std::to_string(v.TotalRecords);
    t.ALVsize = FormatHexDec(v.ALVSize);
    t.CSVsize = FormatHexDec(v.CSVSize);
    t.Block = OutputBlock(v);
    return t;
}

}  // namespace tolva

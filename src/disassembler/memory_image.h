#pragma once
// A memory image file as its reader parsed it, before anything is stored: the runs of
// bytes with their addresses, the execution address the file gives, and (Intel hex) its
// symbol lines. A reader parses the whole file first; a file it refuses changes nothing,
// and the refusal names the line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace navo {

struct ImageChunk {
    int32_t Address = 0;
    std::vector<uint8_t> Bytes;  // never past FFFFh
};

struct ImageSymbol {
    std::string Name;
    int32_t Value = 0;
};

struct ParsedImage {
    std::vector<ImageChunk> Chunks;
    // The text the execution address box receives, when the file gives one.
    std::optional<std::string> ExecutionAddress;
    std::vector<ImageSymbol> Symbols;
};

// Why a file was refused: the line (1 = first; 0 = the file as a whole) and the cause.
struct ImageRefusal {
    int Line = 0;
    std::string Reason;
};

// Intel hex with symbol lines. Records are checked and read only with loadCode (without it
// a damaged record does not stand in the way of the symbols); symbol lines only with
// loadSymbols.
std::optional<ImageRefusal> ParseIntelHex(std::span<const uint8_t> file, bool loadCode, bool loadSymbols,
                                          ParsedImage& out);
// Motorola S-records: S1, S2 and S3 data and S9, S8 and S7 ends, their addresses below
// 10000h whatever the width of the field; S0, S5 and S6 are skipped.
std::optional<ImageRefusal> ParseSRecords(std::span<const uint8_t> file, ParsedImage& out);
// The .ent format: 16 bytes per data line, an "en" line with the execution address.
std::optional<ImageRefusal> ParseEntFile(std::span<const uint8_t> file, ParsedImage& out);

}  // namespace navo

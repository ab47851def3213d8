#pragma once
// The data definition file (.dad): the data areas of every bank and the eight RST
// parameter counts. Written in the current layout; read in it and in four older ones
// (the bank of an area whose layout carries none is the caller's). Little-endian:
//
//   current  6E95A2C3h, N (32-bit), 8 RST bytes, N x (Start, End: 32-bit; Bank: byte)
//   8237FEDCh  N, 8 RST bytes, N x (Start, End, a skipped 16-bit field)
//   AFC53694h  N, N x (Start, End, Bank)
//   45DE4563h  (Start, End) records to the end of the file, at most 200
//   901EFA94h  (Start, End, a skipped 16-bit field) records to the end, at most 200
//
// A read parses the whole file before it changes anything; a refused file keeps the
// areas and counts as they were.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "disassembler/data_areas.h"
#include "disassembler/memory_file_host.h"

namespace navo {

inline constexpr uint32_t kDataDefinitionMagic = 0x6E95A2C3;

struct DataDefinition {
    std::optional<std::array<uint8_t, 8>> RSTParameters;  // when the layout carries them
    std::vector<DataAreaRecord> Areas;
};

enum class DataDefinitionParse { Ok, NoMagic, Damaged };

// Parses a file; `reason` says what is wrong with a damaged one.
DataDefinitionParse ParseDataDefinition(std::span<const uint8_t> file, uint8_t bank, DataDefinition& out,
                                        std::string& reason);
std::vector<uint8_t> DataDefinitionBytes(const DataAreas& areas);

// Writes the areas and counts; a failure is reported.
bool SaveDataAreaFile(const DataAreas& areas, MemoryFileHost& host, const std::string& fileName);
// Reads a file and merges its areas into the held ones (clearing both tables first when
// `replace`); its RST counts, when it has them, replace the held ones.
bool LoadDataAreaFile(DataAreas& areas, MemoryFileHost& host, const std::string& fileName, uint8_t bank,
                      bool replace);

}  // namespace navo

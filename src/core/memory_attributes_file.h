#pragma once
// The memory attributes file (.rwe): the write protection of every page of every bank.
// Little-endian: magic AD8E7D23h, then 4096 attribute bytes, bank-major (bank 0 pages
// 0-255, then bank 1, ... bank 15).

#include <string>

#include "core/banked_memory.h"
#include "core/platform.h"

namespace navo {

inline constexpr uint32_t kMemoryAttributesMagic = 0xAD8E7D23;

// Writes the file; a failure is reported and leaves any old file as it was.
bool SaveMemoryAttributes(const BankedMemory& mem, Platform& host, const std::string& fileName);
// Reads the file into the attributes. A missing file does nothing; a wrong magic number
// or a damaged file is reported and changes nothing.
bool LoadMemoryAttributes(BankedMemory& mem, Platform& host, const std::string& fileName);

}  // namespace navo

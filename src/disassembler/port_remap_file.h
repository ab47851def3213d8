#pragma once
// The port remap file (.iom, .iomap): both remap tables of the port bus with the system
// map, the value of unused ports and the processor type. Little-endian:
//
//   current (1031 bytes)  E6DA32FCh; Port of the 256 input entries, of the 256 output
//                         entries; Map of the input entries, of the output entries;
//                         SystemIOmap; UnusedPortValue; low byte of InstructionSet
//   old (516 bytes)       E8A49C2Dh; the two Port blocks only (every entry gets map 250)
//
// A read checks the length and the system map byte before it applies anything.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "disassembler/memory_file_host.h"
#include "iobus/port_router.h"

namespace navo {

inline constexpr uint32_t kPortRemapMagic = 0xE6DA32FC;
inline constexpr uint32_t kOldPortRemapMagic = 0xE8A49C2D;

struct PortRemapFile {
    std::array<PortRemapEntry, 256> In{};
    std::array<PortRemapEntry, 256> Out{};
    bool HasSettings = false;  // false for the old layout
    uint8_t SystemIOmap = 0;
    uint8_t UnusedPortValue = 0;
    uint8_t Processor = 0;
};

enum class PortRemapParse { Ok, NotRemapFile, Damaged };

PortRemapParse ParsePortRemapFile(std::span<const uint8_t> file, PortRemapFile& out, std::string& reason);
std::vector<uint8_t> PortRemapFileBytes(const PortRouter& router, int16_t instructionSet);

// WriteIORemapFile and ReadIORemapFile: failures are reported; a missing file reads as
// nothing. The settings go through the router's selectors, as the menus set them.
bool WriteIORemapFile(const PortRouter& router, int16_t instructionSet, MemoryFileHost& host,
                      const std::string& fileName);
bool ReadIORemapFile(PortRouter& router, MemoryFileHost& host, const std::string& fileName);

}  // namespace navo

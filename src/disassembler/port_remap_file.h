#pragma once
// The port remap file (.iom, .iomap): both remap tables of the port bus with the system
// map, the value of unused ports and the processor type. Little-endian:
//
//   current (1031 bytes)  E6DA32FCh; Port of the 256 input entries, of the 256 output
//                         entries; Map of the input entries, of the output entries;
//                         SystemIOmap; UnusedPortValue; low byte of InstructionSet
//   old (516 bytes)       E8A49C2Dh; the two Port blocks only (every entry gets map 250)
//
// A read overwrites the tables in the file's order as far as the file reaches and takes
// the settings bytes one by one; bytes past the layout are not read. A file that ends
// early stops the read there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "disassembler/memory_file_host.h"
#include "iobus/port_router.h"

namespace navo {

inline constexpr uint32_t kPortRemapMagic = 0xE6DA32FC;
inline constexpr uint32_t kOldPortRemapMagic = 0xE8A49C2D;
inline constexpr std::size_t kPortRemapFileSize = 1031;  // the current layout; nothing beyond it is read

struct PortRemapFile {
    std::array<PortRemapEntry, 256> In{};
    std::array<PortRemapEntry, 256> Out{};
    // The settings bytes taken, in the file's order (0 to 3; 0 for the old layout):
    // SystemIOmap, UnusedPortValue, Processor.
    int SettingsTaken = 0;
    bool SystemMapUsed = false;  // some entry goes through the system map
    uint8_t SystemIOmap = 0;
    uint8_t UnusedPortValue = 0;
    uint8_t Processor = 0;
};

enum class PortRemapParse { Ok, NotRemapFile, Damaged };

// Reads a file over `out`, whose tables hold the ones to overwrite. Damaged keeps what
// was taken before the fault (with the cause in `reason`); NotRemapFile takes nothing.
PortRemapParse ParsePortRemapFile(std::span<const uint8_t> file, PortRemapFile& out, std::string& reason);
std::vector<uint8_t> PortRemapFileBytes(const PortRouter& router, int16_t instructionSet);

// WriteIORemapFile and ReadIORemapFile: failures are reported; a missing file reads as
// nothing. The settings go through the router's selectors, as the menus set them.
bool WriteIORemapFile(const PortRouter& router, int16_t instructionSet, MemoryFileHost& host,
                      const std::string& fileName);
bool ReadIORemapFile(PortRouter& router, MemoryFileHost& host, const std::string& fileName);

}  // namespace navo

#pragma once
// Disk format files (.fmt): the contents of the drive properties dialog's format fields
// as flat little-endian 16- and 32-bit fields. A 32-bit magic picks one of four layouts;
// the newer ones extend the older. Only layout D is written.
//
//   offset  size  field                        layouts
//     0      4    magic                        A B C D
//     4      2    track order (3 = order 0, heterogeneous)
//     6      2    OverRide BIOS box (0 clear, 1 checked, 2 greyed)
//     8      2    16bit params box
//    10      2    physical sector size, data   D only (unused before)
//    12      6    logical sizes data, T0, SYS  A B: list entries 0-7; C D: bytes
//    18     28    sectors per track data/T0/SYS, track-0 and system track counts, cylinders, heads
//    46     20    boot sector, length, load address, execute address, bank
//    66      8    densities data/T0/SYS, kind data              B C D
//    74      4    flag word (bit 0 "IDM DS Flag")                B C D
//    78      8    kinds T0/SYS, zone model, Use Pre/Post box     C D
//    86     56    14 pre/postambles: disk pre/post, track data/T0/SYS, sector data/T0/SYS  C D
//   142      4    physical sector sizes T0, SYS                  D
//
// A list with no entry selected is stored as -1.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace navo {

enum class FormatLayout : uint8_t { A, B, C, D };

struct FormatLayoutInfo {
    FormatLayout Layout;
    uint32_t Magic;
    std::size_t Length;
    char Name;
};

inline constexpr std::array<FormatLayoutInfo, 4> kFormatLayouts = {{
    {FormatLayout::A, 0x23EAF56Cu, 66, 'A'},
    {FormatLayout::B, 0x32AE5FC6u, 78, 'B'},
    {FormatLayout::C, 0xFDE5A699u, 142, 'C'},
    {FormatLayout::D, 0xAD6EFC6Eu, 146, 'D'},
}};

// The pre/postamble fields in file order.
inline constexpr std::size_t kPrePostCount = 14;

struct DiskFormatFile {
    FormatLayout Layout = FormatLayout::D;
    int16_t Order = 0;
    int16_t OverRideBios = 0, Params16bit = 0;
    int16_t PhySecSize = 128;  // layout D; dropped by the others
    int16_t LogSecSize = 128, LogSecSizeT0 = 128, LogSecSizeSYS = 128;  // list entries in A and B
    int32_t SectorsPerTrack = 0, SectorsPerTrack0 = 0, SectorsPerSystemTrack = 0;
    int32_t NumberOfTrack0 = 0, NumberOfSystemTrack = 0, Cylinders = 0, Heads = 0;
    int32_t BootSector = 0, BootLength = 0, BootLoadAddress = 0, BootExecAddress = 0, BootBank = 0;
    int16_t Density = 0, DensityT0 = 0, DensitySys = 0, Kind = 0;
    int32_t Flag00 = 0;
    int16_t KindT0 = 0, KindSYS = 0, FormatType = 0, UsePrePost = 0;
    std::array<int32_t, kPrePostCount> PrePost{};
    int16_t PhySecSizeT0 = 128, PhySecSizeSYS = 128;

    bool operator==(const DiskFormatFile&) const = default;
};

// The 146 bytes of layout D.
std::vector<uint8_t> EncodeDiskFormatFile(const DiskFormatFile& f);

enum class FormatFileVerdict : uint8_t { Ok, NotFormatFile, Corrupt };

struct FormatFileReading {
    FormatFileVerdict Verdict = FormatFileVerdict::Corrupt;
    std::string Reason;  // what is wrong, for Corrupt
    DiskFormatFile File;
};

// Reads the whole file and checks it before anything is taken: a magic of a layout,
// exactly that layout's length, every list entry in its list or -1, the size entries of
// layouts A and B 0 to 7, every box value 0 to 2. Fields a layout lacks stay at their
// defaults above.
FormatFileReading DecodeDiskFormatFile(std::span<const uint8_t> bytes);

}  // namespace navo

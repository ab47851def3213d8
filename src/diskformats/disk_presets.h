#pragma once
// The eleven fixed disk formats of the drive properties dialog's preset list (entry 0 is
// "Custom" and writes nothing). Each row is what the preset writes into the dialog's
// controls, in the order it writes them; lists by entry, text fields as text, boxes
// clear or checked. The boot values are written on drive A: only.

#include <array>
#include <cstdint>
#include <string_view>

namespace navo {

struct DiskPreset {
    int8_t Kind, KindT0, KindSYS;              // kind lists: 1 "Hard Drive", 2 "8 Inch", 4 "3 Inch"
    bool OverRideBios;
    bool Params16bit;                          // "16bit params"
    int8_t LogSize, LogSizeT0, LogSizeSYS;     // size list entries (0 = "128")
    std::string_view Spt, Spt0, SptSys;
    int8_t Density, DensityT0, DensitySys;     // 0 "Don't Care", 1 "Single", 2 "Double"
    std::string_view Track0Count, SystemCount, Cylinders, Heads;
    int8_t ZoneModel;                          // 0 "Homogeneous", 1 "Heterogeneous"
    int8_t Order;
    bool UsePrePost, IdmFlag;
    std::string_view BootSector, BootLength, BootLoadAddress, BootExecAddress, BootBank;  // hex
};

// Entries 1 to 11 of the preset list, in list order (index 0 here is entry 1).
inline constexpr std::array<DiskPreset, 11> kDiskPresets = {{
    // PC1440: 3.5-inch 1440 KB, 160 tracks of 72 records.
    {4, 4, 4, false, false, 0, 0, 0, "72", "72", "72", 2, 2, 2, "1", "1", "80", "2", 0, 0, false, false,
     "6", "1", "100", "100", "0"},
    // IBM3740: 8-inch single density, 77 tracks of 26 records.
    {2, 2, 2, false, false, 0, 0, 0, "26", "26", "26", 1, 1, 1, "1", "1", "77", "1", 0, 0, false, false,
     "1", "1", "0", "0", "0"},
    // JadeDD(T0=48spt)
    {2, 2, 2, false, false, 0, 0, 0, "48", "48", "48", 2, 2, 2, "1", "1", "77", "1", 0, 0, false, false,
     "3", "1", "100", "100", "0"},
    // SIMhd4: 4 MB hard disk.
    {1, 1, 1, false, false, 0, 0, 0, "128", "128", "128", 0, 0, 0, "0", "0", "255", "1", 0, 0, false, false,
     "1", "1", "0", "0", "0"},
    // SIMhd512: 512 MB hard disk, beyond 256 sectors per track.
    {1, 1, 1, false, true, 0, 0, 0, "16384", "16384", "16384", 0, 0, 0, "0", "0", "256", "1", 0, 0, false,
     false, "1", "1", "0", "0", "0"},
    // JadeSSSD(48spt)
    {2, 2, 2, false, false, 0, 0, 0, "26", "26", "48", 1, 1, 2, "1", "1", "77", "1", 1, 0, false, false,
     "3", "1", "100", "100", "0"},
    // JadeSSDD(48spt)
    {2, 2, 2, false, false, 0, 0, 0, "48", "26", "48", 2, 1, 2, "1", "1", "77", "1", 1, 0, false, false,
     "3", "1", "100", "100", "0"},
    // Jade50SSSD
    {2, 2, 2, false, false, 0, 0, 0, "26", "26", "50", 1, 1, 2, "1", "1", "77", "1", 1, 0, false, false,
     "3", "1", "100", "100", "0"},
    // Jade50SSDD
    {2, 2, 2, false, false, 0, 0, 0, "50", "26", "50", 2, 1, 2, "1", "1", "77", "1", 1, 0, false, false,
     "3", "1", "100", "100", "0"},
    // Jade50DSSD
    {2, 2, 2, false, false, 0, 0, 0, "26", "26", "50", 1, 1, 2, "1", "1", "77", "2", 1, 0, false, false,
     "3", "1", "100", "100", "0"},
    // Jade50DSDD
    {2, 2, 2, false, false, 0, 0, 0, "50", "26", "50", 2, 1, 2, "1", "1", "77", "2", 1, 0, false, false,
     "3", "1", "100", "100", "0"},
}};

// The preset of list entry 1 to 11; null for any other entry.
constexpr const DiskPreset* PresetOfEntry(int entry) {
    return entry >= 1 && entry <= static_cast<int>(kDiskPresets.size()) ? &kDiskPresets[entry - 1] : nullptr;
}

}  // namespace navo

#pragma once
// The names of the disk format presets, by preset number (the drive record's DiskFormat).
// A drive whose stored format name is empty shows the name of its preset.

#include <array>
#include <cstdint>
#include <string_view>

namespace navo {

inline constexpr std::array<std::string_view, 12> kDiskFormatNames = {
    "Custom",           "PC1440",          "IBM3740",         "JadeDD(T0=48spt)",
    "SIMhd4",           "SIMhd512",        "JadeSSSD(48spt)", "JadeSSDD(48spt)",
    "Jade50SSSD",       "Jade50SSDD",      "Jade50DSSD",      "Jade50DSDD",
};

// The preset's name; empty for a number that names no preset.
constexpr std::string_view DiskFormatName(int preset) {
    return preset >= 0 && preset < static_cast<int>(kDiskFormatNames.size()) ? kDiskFormatNames[preset]
                                                                              : std::string_view{};
}

}  // namespace navo

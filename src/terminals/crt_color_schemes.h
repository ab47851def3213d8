// The CRT colour schemes: the five built-in palettes with their cursor colours, and the
// colour scheme file (.clr): 72 bytes, little-endian, the magic CE89AB34h, the 16 palette
// colours and the cursor colour, each a 32-bit colour value (red in the low byte).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/file_kinds.h"
#include "terminals/crt_console.h"

namespace navo {

// Scheme codes; equal to the index in the scheme list.
enum class CrtColorScheme : int16_t { Custom = 0, White = 1, Ansi = 2, Inverse = 3, Green = 4, Amber = 5 };
inline constexpr int kColorSchemeCount = 6;
inline constexpr std::array<const char*, kColorSchemeCount> kColorSchemeNames = {"Custom", "White", "ANSI",
                                                                                 "Inverse", "Green", "Amber"};

constexpr uint32_t RgbColor(uint32_t red, uint32_t green, uint32_t blue) { return red | green << 8 | blue << 16; }

// Codes 1 to 5 overwrite the palette and the cursor colour with the scheme's values and
// give true; every other code changes nothing.
bool LoadColorScheme(int code, CrtPalette& palette, uint32_t& cursor);

inline constexpr uint32_t kClrMagic = 0xCE89AB34;
inline constexpr std::size_t kClrFileSize = 72;

std::array<uint8_t, kClrFileSize> EncodeClrFile(const CrtPalette& palette, uint32_t cursor);

enum class ClrFileStatus { Ok, NotColors, Short };
// A whole file's bytes: the colours only when the status is Ok (a magic that does not
// match, or a file shorter than 72 bytes, changes nothing). Bytes after 72 are ignored.
ClrFileStatus ParseClrFile(std::span<const uint8_t> data, CrtPalette& palette, uint32_t& cursor);

// ".clr" in any letter case.
inline constexpr FileEndings kClrFileEndings = KindEndings({"CLR"});

}  // namespace navo

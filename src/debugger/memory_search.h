// Memory search patterns: a find criterion is up to 255 pattern bytes, each with a mask
// whose set bits must match. Specs as the console takes them: "0x?4" or "?4h" (a byte in
// hexadecimal), "0b11??0000" or "101b" (a byte in binary), anything else a character
// string; "?" matches anything (a nibble, a bit, a character).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace navo {

class BankedMemory;

inline constexpr int kMaxPatternBytes = 255;
inline constexpr int kSpecSlots = 21;

struct FindCriterion {
    int32_t Size = 0;
    std::array<uint8_t, 256> Value{};
    std::array<uint8_t, 256> Mask{};
    // The specs as typed, for the listing: spec n of the defining line in slot n + 1.
    std::array<std::string, kSpecSlots> SpecText;
};

enum SpecKind : int { SpecMalformed = -1, SpecHexByte = 0, SpecBinByte = 1, SpecString = 2 };

SpecKind ParseSearchNumber(std::string_view token);
std::string NormaliseHexSpec(std::string_view token);
std::string NormaliseBinSpec(std::string_view token);
bool IsHexSpecText(std::string_view text);
bool IsBinSpecText(std::string_view text);
uint8_t HexPatternValue(std::string_view token);
uint8_t HexPatternMask(std::string_view token);
uint8_t BinPatternValue(std::string_view token);
uint8_t BinPatternMask(std::string_view token);

// The first address from start on where the pattern matches with every byte inside
// start..end of the bank; -1 when there is none. An empty pattern matches at start when
// start is within the range.
int32_t FindPattern(const BankedMemory& mem, int32_t start, int32_t end, int bank, const FindCriterion& c);

}  // namespace navo

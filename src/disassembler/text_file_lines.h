#pragma once
// The lines of a text file read whole: ends CR, LF or CR LF; the last line may lack one.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace navo {

std::vector<std::string_view> SplitTextLines(std::span<const uint8_t> data);

// Hex digit value of either case, or -1.
constexpr int HexDigitOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value of two hex digits at pos, or -1 when either is missing or not hex.
inline int HexPairAt(std::string_view text, std::size_t pos) {
    if (pos + 2 > text.size()) return -1;
    const int high = HexDigitOf(text[pos]);
    const int low = HexDigitOf(text[pos + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The value of all the hex digits of the text, or -1 when it is empty or any is not hex.
inline int32_t HexFieldValue(std::string_view text) {
    if (text.empty() || text.size() > 7) return -1;
    int32_t value = 0;
    for (char c : text) {
        const int d = HexDigitOf(c);
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

}  // namespace navo

#include "core/util/number_format.h"

namespace navo {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Digits of value in the given base (2, 8 or 16, so a shift does the
// division), padded on the left with '0' to at least minWidth digits.
std::string Digits(uint32_t value, unsigned bitsPerDigit, int minWidth) {
    char buffer[32];
    int pos = 32;
    const uint32_t mask = (1u << bitsPerDigit) - 1;
    do {
        buffer[--pos] = kDigits[value & mask];
        value >>= bitsPerDigit;
    } while (value != 0);
    while (32 - pos < minWidth) buffer[--pos] = '0';
    return std::string(buffer + pos, buffer + 32);
}

std::string Hex(int32_t value, int minWidth) { return Digits(static_cast<uint32_t>(value), 4, minWidth); }

}  // namespace

// A value below 10h gets a leading "0"; for a negative value that is "0" and its eight
// two's-complement digits, nine in all (padded, not "0" + a text, which draws a false
// -Wrestrict from GCC 12 at -O3).
std::string HexByte(int32_t value) { return Hex(value, value < 0 ? 9 : 2); }
std::string HexWord(int32_t value) { return Hex(value, 4); }
std::string HexByteFmt(int32_t value) { return Hex(value, 2); }
std::string HexWordFmt(int32_t value) { return Hex(value, 4); }
std::string HexByte0x(int32_t value) { return "0x" + HexByte(value); }
std::string HexPlain(int32_t value) { return Hex(value, 1); }

std::string BinByte(uint8_t value) { return Digits(value, 1, 8); }

std::string BinWord(int32_t value) { return Digits(static_cast<uint32_t>(value) & 0xFFFF, 1, 16); }

std::string OctSixBits(int32_t value) { return Digits(static_cast<uint32_t>(value), 3, 2); }

std::string OctByte(int32_t value) { return Digits(static_cast<uint32_t>(value) & 0xFF, 3, 3); }

std::string OctWord(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    return OctSixBits((v >> 12) & 63) + OctSixBits((v >> 6) & 63) + OctSixBits(v & 63);
}

std::string DecByte3(uint8_t value) {
    std::string text(3, ' ');
    int pos = 3;
    do {
        text[--pos] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return text;
}

}  // namespace navo

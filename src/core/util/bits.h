// Single bits of a byte and the two halves of a 16-bit register that the
// guest reaches through one 8-bit port per half. Bit numbers are taken
// modulo 8, so bit 9 means bit 1.
#pragma once

#include <cstdint>

namespace navo {

constexpr uint8_t SetBit(uint8_t bit, bool value, uint8_t byte) {
    const uint8_t mask = static_cast<uint8_t>(1u << (bit & 7));
    return value ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

constexpr bool IsBitSet(uint8_t bit, uint8_t byte) { return (byte >> (bit & 7)) & 1; }

constexpr bool IsBitClear(uint8_t bit, uint8_t byte) { return !IsBitSet(bit, byte); }

// Bits 0-7 of the value, or bits 8-15 when high is true.
constexpr uint8_t ByteOfWord(int32_t value, bool high) {
    const uint32_t v = static_cast<uint32_t>(value);
    return static_cast<uint8_t>(high ? v >> 8 : v);
}

// Writing the low half replaces the whole register (the high half becomes 0);
// writing the high half keeps the current low half.
constexpr int32_t JoinBytes(uint8_t currentLow, uint8_t newByte, bool high) {
    return high ? newByte * 256 + currentLow : newByte;
}

constexpr int32_t MinLong(int32_t a, int32_t b) { return a < b ? a : b; }

constexpr int32_t MaxLong(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace navo

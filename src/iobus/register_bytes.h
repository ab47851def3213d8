#pragma once
// Registers wider than a byte as the port maps show them: a low and a high port. A read
// of the high byte gives bits 8 to 15; a write of either byte keeps the other one and
// leaves bits 16 and up at 0.

#include <cstdint>

namespace navo {

constexpr uint8_t LowByte(int64_t reg) { return static_cast<uint8_t>(reg & 0xFF); }
constexpr uint8_t HighByte(int64_t reg) { return static_cast<uint8_t>((reg >> 8) & 0xFF); }
constexpr uint32_t WithLowByte(int64_t reg, uint8_t v) { return static_cast<uint32_t>((reg & 0xFF00) | v); }
constexpr uint32_t WithHighByte(int64_t reg, uint8_t v) { return static_cast<uint32_t>((v << 8) | (reg & 0x00FF)); }
constexpr uint32_t WithByte(int64_t reg, uint8_t v, bool high) { return high ? WithHighByte(reg, v) : WithLowByte(reg, v); }
constexpr uint8_t ByteOf(int64_t reg, bool high) { return high ? HighByte(reg) : LowByte(reg); }

}  // namespace navo

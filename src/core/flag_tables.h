#pragma once
// Sign, zero and parity flags of every byte value, computed at compile time.

#include <array>
#include <cstdint>

namespace navo {

// 4 when v has an even number of 1 bits (0 counts as even), else 0.
constexpr uint8_t ParityFlag(uint8_t v) {
    int bits = 0;
    for (int i = 0; i < 8; ++i) bits += (v >> i) & 1;
    return (bits & 1) ? 0 : 0x04;
}

namespace detail {
constexpr std::array<uint8_t, 256> MakeSZTable() {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>((v == 0 ? 0x40 : 0) | (v & 0x80));
    return t;
}
constexpr std::array<uint8_t, 256> MakeParityTable() {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) t[v] = ParityFlag(static_cast<uint8_t>(v));
    return t;
}
constexpr std::array<uint8_t, 256> MakeSZPTable() {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) t[v] = MakeSZTable()[v] | MakeParityTable()[v];
    return t;
}
}  // namespace detail

// SZTable(v): 40h for 0, 80h for 80h and above, else 0.
inline constexpr std::array<uint8_t, 256> SZTable = detail::MakeSZTable();
// ParityTable(v): 04h for even parity.
inline constexpr std::array<uint8_t, 256> ParityTable = detail::MakeParityTable();
// SZPTable(v) = SZTable(v) Or ParityTable(v).
inline constexpr std::array<uint8_t, 256> SZPTable = detail::MakeSZPTable();

}  // namespace navo

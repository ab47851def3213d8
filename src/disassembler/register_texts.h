#pragma once
// Register, pair and condition texts of both mnemonic sets, by their codes in the opcode.
#include <array>
#include <string_view>

namespace navo {

inline constexpr std::array<std::string_view, 8> kRegIntel = {"b", "c", "d", "e", "h", "l", "m", "a"};
inline constexpr std::array<std::string_view, 8> kRegZilog = {"b", "c", "d", "e", "h", "l", "(hl)", "a"};
inline constexpr std::array<std::string_view, 4> kPair = {"bc", "de", "hl", "sp"};
inline constexpr std::array<std::string_view, 4> kPushPairIntel = {"bc", "de", "hl", "psw"};
inline constexpr std::array<std::string_view, 4> kPushPairZilog = {"bc", "de", "hl", "af"};
inline constexpr std::array<std::string_view, 8> kCondition = {"nz", "z", "nc", "c", "po", "pe", "p", "m"};

}  // namespace navo

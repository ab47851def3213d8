// The abilities list of the abilities dialog: the 114 named abilities, sorted by name
// without regard to letter case, each with its code; and the text of one line of the
// code lists (received code, its character, its hex and the name of its ability).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "terminals/crt_abilities.h"

namespace navo {

struct AbilityItem {
    std::string_view Name;
    int32_t Code;
};

inline constexpr int kNamedAbilityCount = 114;

// Sorted by name, letter case ignored.
const std::array<AbilityItem, kNamedAbilityCount>& AbilityList();

// Name of the ability with this code, looked up by code; "" when no item has it.
std::string_view AbilityName(int32_t code);

// "DDD c (HH)-" and the ability's name unless the ability is 0: DDD the code in three
// columns, c its character when printable (32 to 126) or a blank.
std::string CodeLine(int code, int32_t ability);

}  // namespace navo

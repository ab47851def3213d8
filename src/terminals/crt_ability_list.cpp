/*
 * Builds one alphabetical array of the named abilities and answers lookups by code from it. The
 * text of a code-list line takes its ability name through the same lookup.
 */
#include "terminals/crt_ability_list.h"

#include <algorithm>
#include <cctype>

#include "core/util/number_format.h"

namespace navo {

namespace {

bool NameBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

std::array<AbilityItem, kNamedAbilityCount> BuildList() {
    std::array<AbilityItem, kNamedAbilityCount> list{};
    std::size_t n = 0;
    for (int code = 0; code < kCrtAbilityCount; ++code) {
        const std::string_view name = kCrtAbilityNames[static_cast<std::size_t>(code)];
        // Codes without a name are skipped, so n can lag behind code; the size test drops surplus
        // names instead of writing past the array.
        if (!name.empty() && n < list.size()) list[n++] = {name, code};
    }
    std::stable_sort(list.begin(), list.end(), [](const AbilityItem& a, const AbilityItem& b) {
        return NameBefore(a.Name, b.Name);
    });
    return list;
}

}  // namespace

const std::array<AbilityItem, kNamedAbilityCount>& AbilityList() {
    static const std::array<AbilityItem, kNamedAbilityCount> list = BuildList();
    return list;
}

std::string_view AbilityName(int32_t code) {
    // A linear search, because the array is ordered by name and not by code.
    for (const AbilityItem& item : AbilityList())
        if (item.Code == code) return item.Name;
    return {};
}

std::string CodeLine(int code, int32_t ability) {
    // Only the low eight bits count: 321 gives the line of 65.
    const auto c = static_cast<uint8_t>(code);
    std::string line = DecByte3(c);
    line += ' ';
    line += c >= 32 && c <= 126 ? static_cast<char>(c) : ' ';
    line += " (" + HexByte(c) + ")-";
    if (ability != 0) line += AbilityName(ability);
    return line;
}

}  // namespace navo

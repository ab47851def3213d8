#pragma once
// Texts one after the other in one string: Join({"(", inner, ") ", after}). Built front to
// back into room taken once. Also the way to write a sum that begins with a literal
// ("(" + text), which GCC 12 at -O3 wrongly warns about (-Wrestrict, an overlapping copy
// inside the library's insert at the front).

#include <initializer_list>
#include <string>
#include <string_view>

namespace navo {

inline std::string Join(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view p : pieces) size += p.size();
    std::string text;
    text.reserve(size);
    for (const std::string_view p : pieces) text.append(p);
    return text;
}

}  // namespace navo

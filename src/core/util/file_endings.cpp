#include "core/util/file_endings.h"

#include <algorithm>
#include <cctype>

namespace navo {

namespace {

bool EndsWithNoCase(std::string_view path, std::string_view ending) {
    if (path.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), path.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
}

}  // namespace

bool FileEndings::Accepts(std::string_view path) const {
    if (Endings[0].empty()) return true;
    return std::any_of(Endings.begin(), Endings.end(),
                       [path](std::string_view e) { return !e.empty() && EndsWithNoCase(path, e); });
}

}  // namespace navo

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

std::string FileEndings::MustBe() const {
    const auto count = static_cast<std::size_t>(
        std::count_if(Endings.begin(), Endings.end(), [](std::string_view e) { return !e.empty(); }));
    std::string words = "Must be";
    for (std::size_t i = 0; i < count; ++i) {
        words += i == 0 ? " " : i + 1 == count ? " or " : ", ";
        for (const char c : Endings[i]) words += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return words;
}

}  // namespace navo

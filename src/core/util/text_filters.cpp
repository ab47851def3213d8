#include "core/util/text_filters.h"

#include <algorithm>

namespace navo {
namespace {

constexpr bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr char ToUpper(char c) { return IsLowerLetter(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr bool IsAlnum(char c) { return IsDigit(c) || IsUpperLetter(ToUpper(c)); }
constexpr bool IsHexDigit(char c) {
    const char u = ToUpper(c);
    return IsDigit(u) || (u >= 'A' && u <= 'F');
}

template <typename Keep>
std::string KeepIf(std::string_view text, Keep keep) {
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (keep(c)) result += c;
    return result;
}

std::string_view TrimLeadingSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

}  // namespace

std::string RemoveChars(std::string_view text, std::string_view chars) {
    return KeepIf(text, [chars](char c) { return chars.find(c) == std::string_view::npos; });
}

std::string CleanAlphaNum(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (IsAlnum(c)) result += ToUpper(c);
    return result;
}

std::string FilterAlnumUpper(std::string_view text) { return KeepIf(text, IsAlnum); }

std::string FilterHexDigits(std::string_view text) { return KeepIf(text, IsHexDigit); }

std::string TabsToSpaces(std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), '\t', ' ');
    return result;
}

std::string StripLeadingChar(std::string_view text, char ch) {
    if (text.empty()) return {};
    std::size_t first = 0;
    while (first + 1 < text.size() && text[first] == ch) ++first;
    return std::string(TrimLeadingSpaces(text.substr(first)));
}

std::string StripLeadingZeros(std::string_view text) { return StripLeadingChar(text, '0'); }

std::string CollapseSpaces(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == ' ' && (result.empty() || result.back() == ' ')) continue;
        result += c;
    }
    if (!result.empty() && result.back() == ' ') result.pop_back();
    return result;
}

std::string LineBreaksToNewlines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

int32_t CountChar(std::string_view text, std::string_view ch) {
    if (ch.empty()) return 0;
    return static_cast<int32_t>(std::count(text.begin(), text.end(), ch.front()));
}

bool ReadTextLine(std::istream& in, std::string& line, std::size_t limit) {
    using Traits = std::istream::traits_type;
    line.clear();
    Traits::int_type c = in.peek();
    while (c != Traits::eof()) {
        if (line.size() == limit && c != '\r' && c != '\n') return false;
        in.get();
        if (c == '\r') {
            // CR LF counts as one line end; a lone CR ends the line by itself.
            if (in.peek() == '\n') in.get();
            break;
        }
        if (c == '\n') break;
        line += Traits::to_char_type(c);
        c = in.peek();
    }
    // Leaves eof() set when nothing follows the line.
    in.peek();
    return true;
}

}  // namespace navo

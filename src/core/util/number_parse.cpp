#include "core/util/number_parse.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "core/util/text_filters.h"

namespace navo {
namespace {

constexpr bool IsDecDigit(char c) { return c >= '0' && c <= '9'; }

// Value of a hex digit of either case, or -1.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

constexpr bool IsOctDigit(char c) { return c >= '0' && c <= '7'; }

std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Leading zeros stripped, then spaces at both ends removed.
std::string SignificantPart(std::string_view text) {
    return std::string(TrimSpaces(StripLeadingZeros(text)));
}

template <typename IsDigit>
bool IsDigitText(const std::string& significant, int maxLength, IsDigit isDigit) {
    if (significant.empty() || significant.size() > static_cast<std::size_t>(std::max(maxLength, 0)))
        return false;
    for (char c : significant)
        if (!isDigit(c)) return false;
    return true;
}

bool IsHexDigitChar(char c) { return HexDigitValue(c) >= 0; }

}  // namespace

bool IsDigitChar(std::string_view text) { return text.size() == 1 && IsDecDigit(text[0]); }

bool IsHexText(std::string_view text, int maxLength) {
    return IsDigitText(SignificantPart(text), maxLength, IsHexDigitChar);
}

bool IsOctText(std::string_view text, int maxLength) {
    return IsDigitText(SignificantPart(text), maxLength, IsOctDigit);
}

bool IsDecText(std::string_view text, int maxLength) {
    std::string_view digits = text;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) digits.remove_prefix(1);
    if (digits.empty() || digits.size() > static_cast<std::size_t>(std::max(maxLength, 0))) return false;
    for (char c : digits)
        if (!IsDecDigit(c)) return false;
    return true;
}

double HexTextToValue(std::string_view text, int maxLength) {
    if (!IsHexText(text, maxLength)) return 0;
    const std::string digits = SignificantPart(FilterHexDigits(text));
    if (digits.size() > 8) return 0;
    uint32_t value = 0;
    for (char c : digits) value = value << 4 | static_cast<uint32_t>(HexDigitValue(c));
    // Eight digits from 80000000h read as the negative two's complement value.
    return static_cast<int32_t>(value);
}

int32_t OctTextToValue(std::string_view text, int maxLength) {
    if (!IsOctText(text, maxLength)) return 0;
    int64_t value = 0;
    for (char c : SignificantPart(text)) {
        value = value * 8 + (c - '0');
        if (value > INT32_MAX) return 0;
    }
    return static_cast<int32_t>(value);
}

double DecTextToValue(std::string_view text, int maxLength) {
    if (!IsDecText(text, maxLength)) return 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-') text.remove_prefix(1);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return negative ? -value : value;
}

int32_t ParseNumberText(std::string_view text) {
    // Beyond this, one more digit could overflow 32 bits.
    constexpr int32_t kLimitBeforeDigit = 53687091;
    constexpr int32_t kMaxBeforeK = 524288;
    constexpr int32_t kMaxBeforeM = 512;

    text = TrimSpaces(text);
    int base = 10;
    if (text.size() >= 2) {
        const char second = text[1] == 'h' || text[1] == 'x' ? static_cast<char>(text[1] - 32) : text[1];
        if ((text[0] == '&' && second == 'H') || (text[0] == '0' && second == 'X')) {
            base = 16;
            text.remove_prefix(2);
        }
    }
    if (text.empty()) return -1;

    int32_t value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = base == 16 ? HexDigitValue(c) : (IsDecDigit(c) ? c - '0' : -1);
        if (digit >= 0) {
            if (value > kLimitBeforeDigit) return -1;
            value = value * base + digit;
            continue;
        }
        // The first non-digit is the suffix, and it must end the text.
        if (i + 1 != text.size()) return -1;
        if ((c == 'k' || c == 'K') && value <= kMaxBeforeK) return value * 1024;
        if ((c == 'm' || c == 'M') && value <= kMaxBeforeM) return value * 1048576;
        return -1;
    }
    return value;
}

}  // namespace navo

/*
 * Turns the byte specs typed for a memory search into value and mask bytes, and scans a bank for a
 * finished pattern. ParseSearchNumber classes a token by its prefix or suffix. The Normalise
 * functions strip that marker and pad with zeros, giving an empty string for a bad digit; the
 * Value and Mask functions build on that form. A "?" becomes zero in both value and mask, so
 * FindPattern ignores it. No state is kept between calls.
 */
#include "debugger/memory_search.h"

#include <algorithm>
#include <cctype>

#include "core/banked_memory.h"

namespace navo {

namespace {

// Strips blanks only, so a tab stays in the token. An all-blank token must return early, because
// substr throws when its start is npos.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Only the text is lowered, so the prefix must be passed in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

bool EndsWithLetter(std::string_view text, char letter) {
    return !text.empty() && std::tolower(static_cast<unsigned char>(text.back())) == letter;
}

// Every character that is not the first of `keep` becomes the first of `replacement`.
std::string ReplaceOtherChars(std::string_view text, char keep, char replacement) {
    std::string out(text);
    for (char& c : out)
        if (c != keep) c = replacement;
    return out;
}

std::string ReplaceChar(std::string_view text, char find, char replacement) {
    std::string out(text);
    std::replace(out.begin(), out.end(), find, replacement);
    return out;
}

// Takes hexadecimal digits only; callers replace each "?" first. Empty text gives 0.
uint32_t HexDigitsToValue(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return value;
}

uint32_t BinDigitsToValue(std::string_view text) {
    uint32_t value = 0;
    for (char c : text) value = value * 2 + (c == '1' ? 1u : 0u);
    return value;
}

}  // namespace

bool IsHexSpecText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == '?' || std::isxdigit(static_cast<unsigned char>(c));
    });
}

bool IsBinSpecText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1' || c == '?'; });
}

SpecKind ParseSearchNumber(std::string_view token) {
    const std::string t = Lower(Trim(token));
    const std::string_view s = t;
    // This test comes first so that "0x1b" is hexadecimal, not a binary spec ending in "b". The
    // limit of 4 is the prefix plus two digits.
    if (s.starts_with("0x")) return s.size() > 4 ? SpecMalformed : IsHexSpecText(s.substr(2)) ? SpecHexByte : SpecMalformed;
    if (s.ends_with('h'))
        return s.size() > 3 ? SpecMalformed : IsHexSpecText(s.substr(0, s.size() - 1)) ? SpecHexByte : SpecMalformed;
    if (s.starts_with("0b")) return s.size() > 10 ? SpecMalformed : IsBinSpecText(s.substr(2)) ? SpecBinByte : SpecMalformed;
    if (s.ends_with('b'))
        return s.size() > 9 ? SpecMalformed : IsBinSpecText(s.substr(0, s.size() - 1)) ? SpecBinByte : SpecMalformed;
    return SpecString;
}

// A lone digit gets a leading zero, so "?h" becomes "0?" and matches 00 to 0F, not every byte.
std::string NormaliseHexSpec(std::string_view token) {
    std::string_view s = Trim(token);
    if (EndsWithLetter(s, 'h')) {
        s.remove_suffix(1);
    } else if (StartsWithNoCase(s, "0x")) {
        s.remove_prefix(2);
    }
    std::string digits(s);
    if (digits.size() == 1) digits.insert(digits.begin(), '0');
    return IsHexSpecText(digits) ? digits : std::string();
}

std::string NormaliseBinSpec(std::string_view token) {
    std::string_view s = Trim(token);
    if (EndsWithLetter(s, 'b')) {
        s.remove_suffix(1);
    } else if (StartsWithNoCase(s, "0b")) {
        s.remove_prefix(2);
    }
    std::string digits(s);
    // Left out high bits become zeros that must match: "101b" gives "00000101". The size test also
    // keeps the unsigned subtraction from wrapping.
    if (digits.size() < 8) digits.insert(digits.begin(), 8 - digits.size(), '0');
    return IsBinSpecText(digits) ? digits : std::string();
}

uint8_t HexPatternValue(std::string_view token) {
    return static_cast<uint8_t>(HexDigitsToValue(ReplaceChar(NormaliseHexSpec(token), '?', '0')));
}

// For "0x?4" the normal form "?4" turns into "?f" and then "0f", so the mask is 0F;
// HexPatternValue gives 04 for the same token.
uint8_t HexPatternMask(std::string_view token) {
    return static_cast<uint8_t>(HexDigitsToValue(ReplaceChar(ReplaceOtherChars(NormaliseHexSpec(token), '?', 'f'), '?', '0')));
}

uint8_t BinPatternValue(std::string_view token) {
    return static_cast<uint8_t>(BinDigitsToValue(ReplaceChar(NormaliseBinSpec(token), '?', '0')));
}

uint8_t BinPatternMask(std::string_view token) {
    return static_cast<uint8_t>(BinDigitsToValue(ReplaceChar(ReplaceOtherChars(NormaliseBinSpec(token), '?', '1'), '?', '0')));
}

// With start 0x100, end 0x10F and a Size of 4, the last address tried is 0x10C. A pattern longer
// than the range puts last below start, so the loop never runs and the result is -1.
int32_t FindPattern(const BankedMemory& mem, int32_t start, int32_t end, int bank, const FindCriterion& c) {
    // An empty pattern matches at every address of the range, and only there.
    const int32_t last = c.Size == 0 ? end : end - c.Size + 1;
    for (int32_t a = start; a <= last; ++a) {
        bool match = true;
        for (int32_t i = 0; i < c.Size; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if ((c.Value[k] & c.Mask[k]) != (mem.At(static_cast<uint32_t>(a + i), bank) & c.Mask[k])) {
                match = false;
                break;
            }
        }
        if (match) return a;
    }
    return -1;
}

}  // namespace navo

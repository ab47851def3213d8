#include "core/settings_values.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/util/number_format.h"
#include "core/util/number_parse.h"

namespace navo {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A missing key is told apart from any stored text by a default no text can equal.
constexpr std::string_view kMissing = "\x01missing\x01";

}  // namespace

std::string BoolSettingText(bool value) { return value ? "True" : "False"; }

std::optional<bool> ParseBoolSetting(std::string_view text) {
    text = TrimBlanks(text);
    if (EqualsIgnoringCase(text, "True")) return true;
    if (EqualsIgnoringCase(text, "False")) return false;
    if (const std::optional<int64_t> number = ParseDecimalSetting(text)) return *number != 0;
    return std::nullopt;
}

std::optional<int64_t> ParseDecimalSetting(std::string_view text) {
    text = TrimBlanks(text);
    // One sign at most, then digits only: "+-5" or "--5" is no number.
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr uint64_t kMaxMagnitude = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (magnitude > kMaxMagnitude + (negative ? 1 : 0)) return std::nullopt;
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

std::string HexSettingText(uint32_t value) { return HexPlain(static_cast<int32_t>(value)); }

uint32_t ParseHexSetting(std::string_view text) {
    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty() || trimmed.size() > 4) return 0;
    for (char c : trimmed)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
    return static_cast<uint32_t>(HexTextToValue(trimmed, 4));
}

std::string FloatSettingText(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::optional<float> ParseFloatSetting(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Digits, one point, an exponent: no "inf", "nan" or hexadecimal forms.
    if (text.empty() || text.find_first_not_of("0123456789.-eE+") != std::string_view::npos) return std::nullopt;
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> SettingsAccess::Float(std::string_view section, std::string_view key) {
    const std::string text = host_.ReadSetting(section, key, kMissing);
    if (text == kMissing) return std::nullopt;
    return ParseFloatSetting(text);
}

bool SettingsAccess::Bool(std::string_view section, std::string_view key, bool defaultValue) {
    const std::string text = host_.ReadSetting(section, key, kMissing);
    if (text == kMissing) return defaultValue;
    return ParseBoolSetting(text).value_or(defaultValue);
}

uint32_t SettingsAccess::Hex(std::string_view section, std::string_view key, std::string_view defaultText,
                             uint32_t maxValue) {
    const uint32_t value = ParseHexSetting(host_.ReadSetting(section, key, defaultText));
    return value <= maxValue ? value : ParseHexSetting(defaultText);
}

std::optional<int64_t> SettingsAccess::ReadDecimal(std::string_view section, std::string_view key) {
    const std::string text = host_.ReadSetting(section, key, kMissing);
    if (text == kMissing) return std::nullopt;
    return ParseDecimalSetting(text);
}

}  // namespace navo

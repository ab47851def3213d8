// Typed access to the settings store: Booleans as the words True and False, numbers as
// decimal text, addresses and banks as upper-case hexadecimal without leading zeros.
// A missing key gives the caller's default; so does a Boolean or decimal text that
// cannot be converted or does not fit the variable. A hex text that is not 1 to 4
// hexadecimal digits reads as 0.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace navo {

std::string BoolSettingText(bool value);
// "True"/"False" in any case, or a whole number (0 is false, any other true).
std::optional<bool> ParseBoolSetting(std::string_view text);
// One optional sign and decimal digits, nothing else; blanks around are ignored.
std::optional<int64_t> ParseDecimalSetting(std::string_view text);
std::string HexSettingText(uint32_t value);
// 1 to 4 hexadecimal digits of either case (blanks around ignored); anything else is 0.
uint32_t ParseHexSetting(std::string_view text);
// Window positions and sizes in twips as the text of a 32-bit float: the shortest text
// that reads back as the same value ("1654", "-33.75").
std::string FloatSettingText(float value);
// A decimal number with an optional fraction and exponent (blanks around ignored); none
// when it is anything else, not finite or beyond a float's range.
std::optional<float> ParseFloatSetting(std::string_view text);

class SettingsAccess {
public:
    explicit SettingsAccess(Platform& host) : host_(host) {}

    std::string Text(std::string_view section, std::string_view key, std::string_view defaultValue) {
        return host_.ReadSetting(section, key, defaultValue);
    }
    bool Bool(std::string_view section, std::string_view key, bool defaultValue);
    // The float value, or none when the key is missing or unreadable.
    std::optional<float> Float(std::string_view section, std::string_view key);
    // Hex value; the default is given as the text the store would hold.
    uint32_t Hex(std::string_view section, std::string_view key, std::string_view defaultText,
                 uint32_t maxValue = 0xFFFF);
    template <typename T>
    T Decimal(std::string_view section, std::string_view key, T defaultValue) {
        return OptionalDecimal<T>(section, key).value_or(defaultValue);
    }
    // The decimal value, or none when the key is missing, unreadable or out of T's range.
    template <typename T>
    std::optional<T> OptionalDecimal(std::string_view section, std::string_view key) {
        const std::optional<int64_t> v = ReadDecimal(section, key);
        if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max())
            return std::nullopt;
        return static_cast<T>(*v);
    }

    void WriteText(std::string_view section, std::string_view key, std::string_view value) {
        host_.WriteSetting(section, key, value);
    }

private:
    std::optional<int64_t> ReadDecimal(std::string_view section, std::string_view key);

    Platform& host_;
};

}  // namespace navo

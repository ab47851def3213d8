// The readers of setting texts (Booleans, decimal and hex values through the settings
// store) and of the number texts of the dialogs: any text gives a value within the
// documented range, the readers agree with each other, and a value they give reads back
// the same from its own text.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/headless_platform.h"
#include "core/settings_values.h"
#include "core/util/number_parse.h"
#include "fuzz_support.h"

namespace {

std::string HexText(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", value);
    return buffer;
}

void CheckSettingReaders(std::string_view text) {
    const std::optional<int64_t> decimal = navo::ParseDecimalSetting(text);
    if (decimal) {
        NAVO_FUZZ_CHECK(navo::ParseDecimalSetting(std::to_string(*decimal)) == decimal);
        NAVO_FUZZ_CHECK(navo::ParseBoolSetting(text) == (*decimal != 0));
    }
    const std::optional<bool> boolean = navo::ParseBoolSetting(text);
    if (boolean) NAVO_FUZZ_CHECK(navo::ParseBoolSetting(navo::BoolSettingText(*boolean)) == boolean);
    const uint32_t hex = navo::ParseHexSetting(text);
    NAVO_FUZZ_CHECK(hex <= 0xFFFF);
    NAVO_FUZZ_CHECK(navo::ParseHexSetting(navo::HexSettingText(hex)) == hex);

    // Through the store: out-of-range or unreadable texts give the default.
    navo::HeadlessPlatform host;
    host.WriteSetting("Main", "Value", text);
    navo::SettingsAccess settings(host);
    const bool fitsByte = decimal && *decimal >= 0 && *decimal <= 255;
    NAVO_FUZZ_CHECK(settings.Decimal<uint8_t>("Main", "Value", 7) == (fitsByte ? *decimal : 7));
    NAVO_FUZZ_CHECK(settings.Bool("Main", "Value", true) == boolean.value_or(true));
    NAVO_FUZZ_CHECK(settings.Hex("Main", "Value", "C0", 0xFF) == (hex <= 0xFF ? hex : 0xC0));
}

void CheckNumberTexts(std::string_view text) {
    for (const int maxLength : {0, 1, 2, 4, 6, 8, 9, 11}) {
        const double hex = navo::HexTextToValue(text, maxLength);
        NAVO_FUZZ_CHECK(hex == std::trunc(hex) && hex >= INT32_MIN && hex <= INT32_MAX);
        if (!navo::IsHexText(text, maxLength)) NAVO_FUZZ_CHECK(hex == 0);
        if (maxLength < 8) NAVO_FUZZ_CHECK(hex >= 0 && hex < std::ldexp(1.0, 4 * maxLength));

        const int32_t oct = navo::OctTextToValue(text, maxLength);
        NAVO_FUZZ_CHECK(oct >= 0);
        if (!navo::IsOctText(text, maxLength)) NAVO_FUZZ_CHECK(oct == 0);
        if (maxLength < 11) NAVO_FUZZ_CHECK(oct < std::ldexp(1.0, 3 * maxLength));

        const double dec = navo::DecTextToValue(text, maxLength);
        NAVO_FUZZ_CHECK(dec == std::trunc(dec) && std::fabs(dec) < std::pow(10.0, maxLength));
        if (!navo::IsDecText(text, maxLength)) NAVO_FUZZ_CHECK(dec == 0);
    }

    const int32_t number = navo::ParseNumberText(text);
    NAVO_FUZZ_CHECK(number >= -1 && number <= 0x3333333F);
    if (number >= 0) {
        NAVO_FUZZ_CHECK(navo::ParseNumberText("&H" + HexText(static_cast<uint32_t>(number))) == number);
        if (number <= 536870919) NAVO_FUZZ_CHECK(navo::ParseNumberText(std::to_string(number)) == number);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckSettingReaders(text);
    CheckNumberTexts(text);
    return 0;
}

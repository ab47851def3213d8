#include "core/util/text_box_check.h"

#include <string>

#include "core/util/number_parse.h"

namespace navo {
namespace {

// An empty box gets a red background and counts as an error.
void MarkEmptiness(std::string_view text, TextBoxCheck& check) {
    if (text.empty()) {
        check.BackColour = kColourRed;
        check.IsError = true;
    } else {
        check.BackColour = kColourWhite;
    }
}

bool IsNotApplicable(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper == "N/A" || upper == "NA";
}

}  // namespace

TextBoxCheck MarkTextBoxError(std::string_view text, bool valid) {
    TextBoxCheck check{valid ? kColourBlack : kColourRed, std::nullopt, !valid};
    MarkEmptiness(text, check);
    return check;
}

TextBoxCheck CheckTextBoxRange(std::string_view text, int32_t hardMin, int32_t hardMax, int32_t softMin,
                               int32_t softMax) {
    const int32_t value = ParseNumberText(text);
    TextBoxCheck check{kColourBlack, std::nullopt, false};
    if (value < hardMin || value > hardMax) {
        check.ForeColour = kColourRed;
        check.IsError = true;
    } else if (value < softMin || value > softMax) {
        check.ForeColour = kColourBlue;  // a warning only
    }
    MarkEmptiness(text, check);
    return check;
}

TextBoxCheck CheckTextBoxRangeNA(std::string_view text, int32_t hardMin, int32_t hardMax, int32_t softMin,
                                 int32_t softMax) {
    if (IsNotApplicable(text)) return TextBoxCheck{kColourGreen, std::nullopt, false};
    return CheckTextBoxRange(text, hardMin, hardMax, softMin, softMax);
}

TextBoxCheck CheckHexTextBoxRange(std::string_view text, int32_t min, int32_t max) {
    const auto value = static_cast<int32_t>(HexTextToValue(text, 4));
    const bool valid = IsHexText(text, 2) && value >= min && value <= max;
    return MarkTextBoxError(text, valid);
}

}  // namespace navo

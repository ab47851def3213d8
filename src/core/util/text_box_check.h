// Colouring of an input field while the user types: red for invalid or
// outside the hard range, blue for outside the advised range, green for an
// allowed "N/A", black for valid; the background is red while the field is
// empty. The checks only compute the colours; the Qt side applies them
// (ui/text_box_colours.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace navo {

// Colours as 00BBGGRR.
inline constexpr uint32_t kColourRed = 0x000000FF;
inline constexpr uint32_t kColourBlue = 0x00FF0000;
inline constexpr uint32_t kColourGreen = 0x00008000;
inline constexpr uint32_t kColourBlack = 0x00000000;
inline constexpr uint32_t kColourWhite = 0x00FFFFFF;

struct TextBoxCheck {
    uint32_t ForeColour;
    std::optional<uint32_t> BackColour;  // empty = leave unchanged
    bool IsError;
};

// Fore colour from the caller's verdict, back colour from emptiness.
TextBoxCheck MarkTextBoxError(std::string_view text, bool valid);
// Reads the text with ParseNumberText and compares it with both ranges.
TextBoxCheck CheckTextBoxRange(std::string_view text, int32_t hardMin, int32_t hardMax,
                               int32_t softMin, int32_t softMax);
// As CheckTextBoxRange, but "N/A" or "NA" (any case) is accepted and shown green.
TextBoxCheck CheckTextBoxRangeNA(std::string_view text, int32_t hardMin, int32_t hardMax,
                                 int32_t softMin, int32_t softMax);
// A field holding one hex byte (at most two significant digits) within min..max.
TextBoxCheck CheckHexTextBoxRange(std::string_view text, int32_t min, int32_t max);

}  // namespace navo

// The number questions of the menus: an input box asked again until the answer is empty
// or a number within the range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace navo {

struct NumberDialog {
    const char* Prompt;  // lines separated by CR LF
    const char* Title;
    int32_t Min;
    int32_t Max;
};

inline constexpr NumberDialog kCpuSpeedDialog = {
    "This is the speed at which the CPU will think it is running.\r\n"
    "It does not affect the actual speed.\r\n"
    "\r\n"
    "Input MHZ (1-100)",
    "Apparent CPU speed in MHZ", 1, 100};
inline constexpr NumberDialog kMaxCRTsDialog = {"Input Maximum CRTs (1-16)", "Maximum CRTs", 1, 16};
inline constexpr NumberDialog kMainListenPortDialog = {
    "Input Main Server Listening Port (1-65535)\r\n"
    "\r\n"
    "OK will restart Main server.\r\n"
    "Does NOT affect existing Child connections.",
    "Main Listening Port", 1, 65535};
inline constexpr NumberDialog kMaxDrivesDialog = {"Input Maximum Drives (1-16)", "Maximum Drives", 1, 16};

// A decimal number, possibly with a fraction, that lies within min..max, rounded to the
// nearest whole number (halves to the even neighbour); nothing for any other text.
std::optional<int32_t> NumberInRange(std::string_view answer, int32_t min, int32_t max);

// Asks until the answer is empty (nothing) or a number within the dialog's range; any other
// answer brings the same question again, proposing the current value, with no word of why.
std::optional<int32_t> AskNumber(Platform& host, const NumberDialog& dialog, int32_t current);

}  // namespace navo

// Tests and conversions of what the user types into text boxes. None of them
// fails loudly: an unreadable text gives false, 0 or -1 (see each function),
// so callers that must tell "0" from "invalid" test the text first.
#pragma once

#include <cstdint>
#include <string_view>

namespace navo {

// True when the text is exactly one character "0" to "9".
bool IsDigitChar(std::string_view text);

// Hex and octal texts are judged by their significant part: leading zeros
// stripped (StripLeadingZeros), then spaces at both ends removed. So with
// maxLength 2, "0000FF" and " 1f " are valid, "123" and "" are not.
bool IsHexText(std::string_view text, int maxLength);
bool IsOctText(std::string_view text, int maxLength);
// Decimal digits with an optional leading "+" or "-"; maxLength counts the
// digits. The text is taken as given (no trimming); "" and a lone sign fail.
bool IsDecText(std::string_view text, int maxLength);

// Value of a hex text accepted by IsHexText, read as a 32-bit signed number
// (eight digits from 80000000h are negative); 0 when invalid or when more
// than eight significant digits are given.
double HexTextToValue(std::string_view text, int maxLength);
// Value of an octal text accepted by IsOctText; 0 when invalid or when the
// value does not fit in 32 signed bits.
int32_t OctTextToValue(std::string_view text, int maxLength);
// Signed value of a decimal text accepted by IsDecText; 0 when invalid.
double DecTextToValue(std::string_view text, int maxLength);

// The number syntax of every dialog field: decimal, or hexadecimal after an
// "&H" or "0X" prefix (either case), optionally followed by a k (x1024) or
// m (x1048576) suffix as the last character; spaces around are ignored.
// Gives -1 when the text is not such a number or is too large
// (at most 536870919 decimal, 3333333Fh hex, 2^29 with a suffix).
int32_t ParseNumberText(std::string_view text);

}  // namespace navo

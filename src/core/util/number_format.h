// Fixed-width number texts shown throughout the user interface: hexadecimal
// bytes and addresses, binary and octal forms for the debug console, and
// right-aligned decimal for tables. Hexadecimal digits are always upper case.
// A negative argument is shown as its 32-bit two's complement.
#pragma once

#include <cstdint>
#include <string>

namespace navo {

// At least two hex digits; larger values keep all their digits (100h -> "100").
std::string HexByte(int32_t value);
// At least four hex digits; larger values keep all their digits.
std::string HexWord(int32_t value);
// Right-aligned in two columns with the blank filled by "0": same text as HexByte.
std::string HexByteFmt(int32_t value);
// Right-aligned in four columns with blanks filled by "0": same text as HexWord.
std::string HexWordFmt(int32_t value);
// "0x" followed by HexByte (3Fh -> "0x3F").
std::string HexByte0x(int32_t value);
// Hex digits without padding (0 -> "0").
std::string HexPlain(int32_t value);
// Eight binary digits, most significant first.
std::string BinByte(uint8_t value);
// Sixteen binary digits of the low 16 bits, most significant first.
std::string BinWord(int32_t value);
// Octal, at least two digits (8 -> "10", 63 -> "77").
std::string OctSixBits(int32_t value);
// Three octal digits of the low eight bits (FFh -> "377").
std::string OctByte(int32_t value);
// Six octal digits of the low 18 bits, in three groups of six bits (FFFFh -> "177777").
std::string OctWord(int32_t value);
// Decimal right-aligned in three columns, padded with spaces (7 -> "  7").
std::string DecByte3(uint8_t value);

}  // namespace navo

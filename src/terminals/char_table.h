// The one character table of the terminals: each of the 256 byte codes as a Unicode
// character, the Windows-1252 code page with its five unassigned bytes (81h, 8Dh, 8Fh,
// 90h, 9Dh) mapped to the C1 controls of the same number, so every byte has a character
// and every character of the table its byte. Screens are painted, Copy Screen is built,
// pasted and typed characters are sent and the TTY page is shown through it; key strings
// and definition files stay bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace navo {

// The Unicode character of each byte code.
extern const std::array<char16_t, 256> kCharTable;

inline char16_t CharOfByte(uint8_t code) { return kCharTable[code]; }

// The byte of a Unicode character, or -1 when the table has none.
int ByteOfChar(char32_t ch);

// A text as bytes: each character through the table, "?" for a character it lacks
// (a surrogate pair counts as one character).
std::string BytesOfText(std::u16string_view text);

// Bytes as text through the table.
std::u16string TextOfBytes(std::string_view bytes);

}  // namespace navo

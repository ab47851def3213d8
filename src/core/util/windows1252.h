// The Windows-1252 code page, the byte form of the texts that the program's binary files
// and the guest hold. Its five unassigned bytes (81h, 8Dh, 8Fh, 90h, 9Dh) map to the C1
// controls of the same number, so every byte has a character and comes back unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace navo {

// The Unicode character of a byte.
char16_t CharOfWindows1252(uint8_t code);
// The byte of a Unicode character, or -1 when the code page has none.
int Windows1252OfChar(char32_t ch);

// The two halves of a UTF-16 surrogate pair.
constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// Bytes as UTF-8 text.
std::string Windows1252ToUtf8(std::string_view bytes);
// UTF-16 text as UTF-8; a surrogate without its partner becomes "?".
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 text as bytes: "?" for a character the code page lacks and for each byte that is
// not part of a well-formed UTF-8 sequence.
std::string Utf8ToWindows1252(std::string_view text);

// The character of a UTF-8 text at `at`, moving `at` past it; a malformed byte gives
// U+FFFD and moves one byte on.
char32_t NextUtf8(std::string_view text, std::size_t& at);

// The number of characters of a UTF-8 text (a malformed byte counts as one).
std::size_t Utf8Length(std::string_view text);

}  // namespace navo

// Key strings in caret notation, so that control codes can be typed into single-line
// fields: a code below 32 is "^" and the character 64 above it ("^[" is ESC, "^@" NUL),
// everything else is itself. Strings and texts are bytes; characters 128 to 255 are the
// terminals' single-byte table's.
#pragma once

#include <string>
#include <string_view>

namespace navo {

std::string KeyStringToCaret(std::string_view keyString);
// A caret takes the next character less 64; a caret that ends the text gives nothing.
std::string CaretToKeyString(std::string_view text);
// Every caret pairs with the next character, which must be "@" to "_" (codes 64 to 95);
// "^^" is one pair; a caret standing last is not valid. The empty text is valid.
bool IsCaretTextValid(std::string_view text);

}  // namespace navo

// Filtering and tidying of texts: file names offered to the guest, profile
// names, lines of memory image files, debug console commands. Letters are
// the ASCII letters only; each filter returns a new text.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace navo {

// The text without any character that occurs in chars.
std::string RemoveChars(std::string_view text, std::string_view chars);
// Only "A"-"Z" and "0"-"9"; lower-case letters upper-cased, all else dropped.
std::string CleanAlphaNum(std::string_view text);
// Only letters and digits, each kept in its own case.
std::string FilterAlnumUpper(std::string_view text);
// Only hexadecimal digits, each kept in its own case.
std::string FilterHexDigits(std::string_view text);
// Each tab replaced by one space.
std::string TabsToSpaces(std::string_view text);
// Drops the leading run of ch, but never the last character ("000" -> "0"),
// then drops leading spaces. A space in front of the run stops it: " 00"
// gives "00".
std::string StripLeadingChar(std::string_view text, char ch);
std::string StripLeadingZeros(std::string_view text);
// Every run of spaces reduced to one, then spaces at both ends removed.
std::string CollapseSpaces(std::string_view text);
// Each line break (CR LF, a lone CR or a lone LF) as one LF: a box's text as a terminal
// or a text control shows it.
std::string LineBreaksToNewlines(std::string_view text);
// How many characters of the text equal the first character of ch (0 when ch is empty).
int32_t CountChar(std::string_view text, std::string_view ch);

// Reads one line ending in CR, LF or CR LF; the line end is not stored. A
// last line without a line end is returned whole; at the end of the stream
// the line is empty. After the call in.eof() is true when nothing follows,
// so `while (!in.eof())` visits every line of a non-empty stream.
// A line of more than `limit` characters is not read whole: false, with its first `limit`
// characters in line and the rest left in the stream.
bool ReadTextLine(std::istream& in, std::string& line, std::size_t limit = SIZE_MAX);

}  // namespace navo

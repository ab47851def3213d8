// The printer's page as its two files: rich text (RTF), each run of one format with its
// font, size, bold, italic, underline, strikethrough, colour and raise or drop, each line a
// paragraph (RtfDocument writes the file); and plain text.
#pragma once

#include <string>

namespace navo {

class PrinterPage;

std::string PageToRtf(const PrinterPage& page);

// The page's text as Windows-1252 bytes with LF line ends ("?" for characters the code
// page lacks).
std::string PageToText(const PrinterPage& page);

}  // namespace navo

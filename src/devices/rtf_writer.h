// A text document as rich text (RTF): each fragment of a block becomes a run with its
// font, size, bold, italic, underline, strikethrough, colour and raise or drop, each block
// a paragraph; RtfDocument writes the file.
#pragma once

#include <string>

class QTextDocument;

namespace navo {

std::string DocumentToRtf(const QTextDocument& document);

// The document's text as Windows-1252 bytes with LF line ends ("?" for characters the
// code page lacks).
std::string DocumentToText(const QTextDocument& document);

}  // namespace navo

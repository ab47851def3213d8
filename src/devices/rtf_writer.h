// Rich text (RTF 1.x) of a text document: a font table and a colour table built from the
// characters' formats, then per run of equal format the font, size, bold, italic,
// underline, strikethrough, colour and raise or drop, and the text with \par between
// paragraphs. Characters outside ASCII go out as \'hh in Windows-1252, or as \uN when
// that code page lacks them.
#pragma once

#include <string>

class QTextDocument;

namespace navo {

std::string DocumentToRtf(const QTextDocument& document);

// The document's text as Windows-1252 bytes with LF line ends ("?" for characters the
// code page lacks).
std::string DocumentToText(const QTextDocument& document);

}  // namespace navo

#include "devices/rtf_writer.h"

#include <cmath>

#include "core/util/rtf_document.h"
#include "core/util/windows1252.h"
#include "devices/printer_page.h"

namespace navo {

namespace {

// The size a format without one is written in.
constexpr double kDefaultPoints = 8.25;

}  // namespace

std::string PageToRtf(const PrinterPage& page) {
    RtfDocument doc;
    page.ForEachPiece(0, [&doc](std::u16string_view text, const PrinterCharFormat& f) {
        // Each stretch between line ends is a run of the paragraph; the font and colour
        // tables take a run's font and colour as it is written, so in their order of use.
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t end = std::min(text.find(PrinterPage::kLineEnd, at), text.size());
            if (end > at) {
                RtfCharFormat run;
                run.Font = doc.AddFont(f.Font);
                run.HalfPoints = static_cast<int>(std::lround((f.Size > 0 ? f.Size : kDefaultPoints) * 2));
                run.Bold = f.Bold;
                run.Italic = f.Italic;
                run.Underline = f.Underline;
                run.Strike = f.Strikeout;
                run.Colour = doc.AddColour({f.Colour.R, f.Colour.G, f.Colour.B});
                run.RaiseHalfPoints = f.RaiseTwips / 10;  // twips to half points
                doc.AppendText(run, Utf16ToUtf8(text.substr(at, end - at)));
            }
            if (end == text.size()) break;
            doc.EndParagraph();
            at = end + 1;
        }
    });
    doc.EndParagraph();  // the last line's
    return doc.Finish();
}

std::string PageToText(const PrinterPage& page) {
    std::string out;
    out.reserve(page.Size());
    page.ForEachPiece(0, [&out](std::u16string_view text, const PrinterCharFormat&) {
        for (const char16_t c : text) {
            if (c == PrinterPage::kLineEnd || c == u'\u2028') {
                out.push_back('\n');
                continue;
            }
            const int b = Windows1252OfChar(c);
            out.push_back(b >= 0 ? static_cast<char>(b) : '?');
        }
    });
    return out;
}

}  // namespace navo

// A rich text (RTF 1.x) file built in one pass: a font table, a colour table that holds
// each colour once in the order of first use, one paragraph format with its tab stops,
// and runs of UTF-8 text in a character format. Text goes out in the Windows-1252 code
// page: ASCII as itself, other bytes of the code page as \'hh, characters it lacks as
// \uN? (N the signed 16-bit UTF-16 unit, "?" for readers without Unicode).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace navo {

enum class RtfFontFamily { Nil, Roman, Swiss, Modern, Script, Decor, Tech };

struct RtfColour {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    friend bool operator==(const RtfColour&, const RtfColour&) = default;
};

struct RtfCharFormat {
    int Font = 0;         // as AddFont gives it
    int HalfPoints = 24;  // size in half points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int Colour = 0;           // as AddColour gives it; 0 is the reader's automatic colour
    int RaiseHalfPoints = 0;  // above the base line when positive, below it when negative
    friend bool operator==(const RtfCharFormat&, const RtfCharFormat&) = default;
};

struct RtfParagraphFormat {
    std::vector<int> TabStopsTwips;
};

class RtfDocument {
public:
    explicit RtfDocument(const RtfParagraphFormat& paragraph = {});

    // The index of a font in the font table, added at its end the first time.
    int AddFont(std::string_view name, RtfFontFamily family = RtfFontFamily::Nil);
    // The colour's index for RtfCharFormat::Colour (from 1), added the first time.
    int AddColour(RtfColour colour);

    // Text in a format. A run whose format differs from the one before only in colour
    // switches the colour alone; any other change restates the whole format after \plain.
    // Line breaks (CR LF, CR, LF, U+2029) end the paragraph; U+2028 breaks the line.
    void AppendText(const RtfCharFormat& format, std::string_view utf8);
    void EndParagraph();

    // The whole file.
    std::string Finish() const;

private:
    struct Font {
        std::string Name;
        RtfFontFamily Family;
    };

    std::vector<Font> fonts_;
    std::vector<RtfColour> colours_;
    std::string body_;
    RtfCharFormat current_;
    bool formatWritten_ = false;
};

// Appends UTF-8 text escaped for RTF: \\ \{ \}, \tab, line breaks as \par or \line, the
// code page's bytes as \'hh, other characters as \uN?.
void AppendRtfEscaped(std::string& out, std::string_view utf8);

}  // namespace navo

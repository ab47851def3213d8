#include "core/util/rtf_document.h"

#include <array>

#include "core/util/windows1252.h"

namespace navo {

namespace {

constexpr std::array<const char*, 7> kFamilyWords = {"\\fnil",    "\\froman", "\\fswiss", "\\fmodern",
                                                     "\\fscript", "\\fdecor", "\\ftech"};

constexpr char kParagraphEnd[] = "\\par\n";

void AppendUnit(std::string& out, char32_t unit) {
    out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit))) + "?";
}

void AppendNumbered(std::string& out, const char* word, int value) {
    out += word;
    out += std::to_string(value);
}

}  // namespace

void AppendRtfEscaped(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextUtf8(utf8, at);
        if (c == '\\' || c == '{' || c == '}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c == '\r' || c == '\n' || c == 0x2029) {
            if (c == '\r' && at < utf8.size() && utf8[at] == '\n') ++at;
            out += kParagraphEnd;
        } else if (c == 0x2028) {
            out += "\\line ";
        } else if (c >= 0x20 && c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (const int b = Windows1252OfChar(c); b >= 0) {
            out += "\\'";
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 15]);
        } else if (c > 0xFFFF) {
            AppendUnit(out, 0xD800 + ((c - 0x10000) >> 10));
            AppendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            AppendUnit(out, c);
        }
    }
}

RtfDocument::RtfDocument(const RtfParagraphFormat& paragraph) {
    body_ = "\\pard";
    for (int stop : paragraph.TabStopsTwips) AppendNumbered(body_, "\\tx", stop);
    body_ += ' ';
}

int RtfDocument::AddFont(std::string_view name, RtfFontFamily family) {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].Name == name && fonts_[i].Family == family) return static_cast<int>(i);
    fonts_.push_back({std::string(name), family});
    return static_cast<int>(fonts_.size() - 1);
}

int RtfDocument::AddColour(RtfColour colour) {
    for (std::size_t i = 0; i < colours_.size(); ++i)
        if (colours_[i] == colour) return static_cast<int>(i + 1);
    colours_.push_back(colour);
    return static_cast<int>(colours_.size());
}

void RtfDocument::AppendText(const RtfCharFormat& format, std::string_view utf8) {
    if (utf8.empty()) return;
    RtfCharFormat recoloured = current_;
    recoloured.Colour = format.Colour;
    if (formatWritten_ && format == recoloured && format.Colour != current_.Colour) {
        AppendNumbered(body_, "\\cf", format.Colour);
        body_ += ' ';
    } else if (!formatWritten_ || format != current_) {
        AppendNumbered(body_, "\\plain\\f", format.Font);
        AppendNumbered(body_, "\\fs", format.HalfPoints);
        if (format.Bold) body_ += "\\b";
        if (format.Italic) body_ += "\\i";
        if (format.Underline) body_ += "\\ul";
        if (format.Strike) body_ += "\\strike";
        if (format.Colour != 0) AppendNumbered(body_, "\\cf", format.Colour);
        if (format.RaiseHalfPoints > 0) AppendNumbered(body_, "\\up", format.RaiseHalfPoints);
        if (format.RaiseHalfPoints < 0) AppendNumbered(body_, "\\dn", -format.RaiseHalfPoints);
        body_ += ' ';
    }
    current_ = format;
    formatWritten_ = true;
    AppendRtfEscaped(body_, utf8);
}

void RtfDocument::EndParagraph() { body_ += kParagraphEnd; }

std::string RtfDocument::Finish() const {
    // \deff0 names the first font, so the table always has one.
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    const std::vector<Font> noFonts = {{std::string(), RtfFontFamily::Nil}};
    const std::vector<Font>& fonts = fonts_.empty() ? noFonts : fonts_;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        AppendNumbered(out, "{\\f", static_cast<int>(i));
        out += kFamilyWords[static_cast<std::size_t>(fonts[i].Family)];
        out += "\\fcharset0 ";
        AppendRtfEscaped(out, fonts[i].Name);
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const RtfColour& c : colours_) {
        AppendNumbered(out, "\\red", c.Red);
        AppendNumbered(out, "\\green", c.Green);
        AppendNumbered(out, "\\blue", c.Blue);
        out += ';';
    }
    out += "}\n";
    out += body_;
    out += "}\n";
    return out;
}

}  // namespace navo

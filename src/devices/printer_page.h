// A printer's page held compactly: its characters as UTF-16 units (U+2029 ends a line) and
// the runs of characters printed in one format, each a length and an index into the page's
// table of the formats it uses, so a page costs about two bytes a character unless its
// format changes every few characters. The files are written from it, and the window builds
// its rich-text copy from it as the page grows (Copied tells how much of the page's
// beginning that copy still holds as it is).
//
//   PrinterPage page;
//   page.Append(u'A', format);
//   page.ForEachPiece(0, [](std::u16string_view text, const PrinterCharFormat& f) { ... });
#pragma once

#include <compare>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "devices/printer_tables.h"

namespace navo {

// What a character is printed in: the attributes the page's files and its window show.
struct PrinterCharFormat {
    std::string Font;    // the font's name; empty for none
    double Size = 8.25;  // points; 0 or less for none
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikeout = false;
    PrinterRgb Colour{0, 0, 0};
    int32_t RaiseTwips = 0;  // above the base line when positive, below it when negative
    auto operator<=>(const PrinterCharFormat&) const = default;
};

class PrinterPage {
public:
    static constexpr char16_t kLineEnd = u'\u2029';
    // The most units ForEachPiece hands over at a time.
    static constexpr std::size_t kPieceUnits = 16384;

    std::size_t Size() const { return text_.size(); }
    bool Empty() const { return text_.empty(); }
    char16_t At(std::size_t at) const { return text_[at]; }
    // The format of the character at `at` (below Size()).
    const PrinterCharFormat& FormatAt(std::size_t at) const;
    // Runs of one format; two neighbours always differ.
    std::size_t RunCount() const { return runs_.size(); }

    void Append(char16_t c, const PrinterCharFormat& format) {
        ++LastRunIn(format).Length;
        text_.push_back(c);
    }
    void Append(std::u16string_view text, const PrinterCharFormat& format);
    // Removes the last character, a surrogate pair as one; false on an empty page.
    bool RemoveLast();
    void Clear();
    // Removes up to `count` characters from `at` on.
    void Erase(std::size_t at, std::size_t count);
    // Puts `with`, characters and formats, in place of up to `count` characters from `at` on
    // (`at` past the end: at the end).
    void Replace(std::size_t at, std::size_t count, const PrinterPage& with);

    // Hands over the characters from `from` to the end in order, in pieces of one format of
    // at most kPieceUnits units, a surrogate pair never split; neighbouring pieces may share
    // a format. The page must not change meanwhile.
    using PieceSink = std::function<void(std::u16string_view text, const PrinterCharFormat& format)>;
    void ForEachPiece(std::size_t from, const PieceSink& piece) const;

    // How much of the page's beginning a copy of it (the window's document) holds as it is:
    // every change before that point lowers it there; the copy raises it when it caught up.
    std::size_t Copied() const { return copied_; }
    void SetCopied(std::size_t length) { copied_ = length < Size() ? length : Size(); }

private:
    struct Run {
        std::size_t Length;
        uint32_t Format;
    };
    // The run that holds the character at `at` (or the end), and where that run starts.
    struct RunPlace {
        std::size_t Index;
        std::size_t Start;
    };
    RunPlace RunOf(std::size_t at) const;
    // The last run, where it has `format`; else a new, empty one of it.
    Run& LastRunIn(const PrinterCharFormat& format);
    uint32_t FormatIndex(const PrinterCharFormat& format);
    // Joins the runs at `index` - 1 and `index` when they share a format.
    void JoinRuns(std::size_t index);

    std::deque<char16_t> text_;
    std::vector<Run> runs_;
    std::vector<PrinterCharFormat> formats_;
    std::map<PrinterCharFormat, uint32_t> formatIndex_;
    std::size_t copied_ = 0;
};

}  // namespace navo

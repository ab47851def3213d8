#include "devices/printer_page.h"

#include <algorithm>

#include "core/util/windows1252.h"

namespace navo {

// Pages grow at their end, so the search starts there.
PrinterPage::RunPlace PrinterPage::RunOf(std::size_t at) const {
    std::size_t start = Size();
    if (at >= start) return {runs_.size(), start};
    for (std::size_t i = runs_.size(); i-- > 0;) {
        start -= runs_[i].Length;
        if (start <= at) return {i, start};
    }
    return {0, 0};
}

const PrinterCharFormat& PrinterPage::FormatAt(std::size_t at) const {
    return formats_[runs_[RunOf(at).Index].Format];
}

uint32_t PrinterPage::FormatIndex(const PrinterCharFormat& format) {
    const auto [it, added] = formatIndex_.try_emplace(format, static_cast<uint32_t>(formats_.size()));
    if (added) formats_.push_back(format);
    return it->second;
}

void PrinterPage::JoinRuns(std::size_t index) {
    if (index == 0 || index >= runs_.size() || runs_[index - 1].Format != runs_[index].Format) return;
    runs_[index - 1].Length += runs_[index].Length;
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(index));
}

PrinterPage::Run& PrinterPage::LastRunIn(const PrinterCharFormat& format) {
    if (runs_.empty() || formats_[runs_.back().Format] != format) runs_.push_back({0, FormatIndex(format)});
    return runs_.back();
}

void PrinterPage::Append(std::u16string_view text, const PrinterCharFormat& format) {
    if (text.empty()) return;
    LastRunIn(format).Length += text.size();
    text_.insert(text_.end(), text.begin(), text.end());
}

bool PrinterPage::RemoveLast() {
    if (text_.empty()) return false;
    const std::size_t n = text_.size() >= 2 && IsLowSurrogate(text_.back()) && IsHighSurrogate(text_[text_.size() - 2]) ? 2 : 1;
    Erase(Size() - n, n);
    return true;
}

void PrinterPage::Clear() {
    text_.clear();
    runs_.clear();
    formats_.clear();
    formatIndex_.clear();
    copied_ = 0;
}

void PrinterPage::Erase(std::size_t at, std::size_t count) {
    if (at >= Size() || count == 0) return;
    count = std::min(count, Size() - at);
    const RunPlace place = RunOf(at);
    const auto first = text_.begin() + static_cast<std::ptrdiff_t>(at);
    text_.erase(first, first + static_cast<std::ptrdiff_t>(count));
    std::size_t i = place.Index;
    std::size_t left = count;
    if (const std::size_t offset = at - place.Start; offset > 0) {
        // The first run keeps its beginning.
        const std::size_t taken = std::min(left, runs_[i].Length - offset);
        runs_[i].Length -= taken;
        left -= taken;
        ++i;
    }
    // The next runs lose their beginnings; those left empty go.
    while (left > 0) {
        const std::size_t taken = std::min(left, runs_[i].Length);
        runs_[i].Length -= taken;
        left -= taken;
        if (runs_[i].Length == 0) runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    JoinRuns(i);  // the runs on both sides of the gap
    copied_ = std::min(copied_, at);
}

void PrinterPage::Replace(std::size_t at, std::size_t count, const PrinterPage& with) {
    at = std::min(at, Size());
    Erase(at, count);
    if (with.Empty()) return;
    const RunPlace place = RunOf(at);
    text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(at), with.text_.begin(), with.text_.end());
    std::vector<Run> added;
    added.reserve(with.runs_.size());
    for (const Run& run : with.runs_) added.push_back({run.Length, FormatIndex(with.formats_[run.Format])});
    std::size_t i = place.Index;
    if (i < runs_.size() && at > place.Start) {
        // Inside a run: it is split around the new ones.
        const Run tail{runs_[i].Length - (at - place.Start), runs_[i].Format};
        runs_[i].Length = at - place.Start;
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(++i), tail);
    }
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i), added.begin(), added.end());
    JoinRuns(i + added.size());  // the last new run with the one after
    JoinRuns(i);                 // the first with the one before
    copied_ = std::min(copied_, at);
}

void PrinterPage::ForEachPiece(std::size_t from, const PieceSink& piece) const {
    if (from >= Size()) return;
    const RunPlace place = RunOf(from);
    std::u16string buffer(std::min(kPieceUnits, Size() - from), u'\0');
    auto it = text_.begin() + static_cast<std::ptrdiff_t>(from);
    std::size_t offset = from - place.Start;
    for (std::size_t i = place.Index; i < runs_.size(); ++i, offset = 0) {
        for (std::size_t left = runs_[i].Length - offset; left > 0;) {
            std::size_t n = std::min(left, buffer.size());
            // A surrogate pair stays in one piece, so each piece converts on its own.
            if (n < left && n > 1 && IsHighSurrogate(*(it + static_cast<std::ptrdiff_t>(n - 1)))) --n;
            std::copy_n(it, n, buffer.begin());
            it += static_cast<std::ptrdiff_t>(n);
            left -= n;
            piece(std::u16string_view(buffer.data(), n), formats_[runs_[i].Format]);
        }
    }
}

}  // namespace navo

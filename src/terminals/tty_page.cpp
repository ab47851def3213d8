/*
 * Stores the page with its CRs while counting positions without them. The front count plus the
 * in-page count gives a position that cutting or clearing does not move, so a reader can resume
 * from it.
 */
#include "terminals/tty_page.h"

#include <algorithm>

namespace navo {

void TtyPage::Append(std::string_view s) {
    text_.append(s);
    shownInPage_ += static_cast<uint64_t>(s.size() - static_cast<std::size_t>(std::count(s.begin(), s.end(), '\r')));
}

void TtyPage::Append(char c) {
    text_.push_back(c);
    if (c != '\r') ++shownInPage_;
}

void TtyPage::DeleteLast() {
    if (text_.empty()) return;
    if (text_.back() != '\r') --shownInPage_;
    text_.pop_back();
    NoteEndDropped();
}

void TtyPage::Clear() {
    // The cleared characters count as cut from the front, so ShownEnd stays put.
    shownFront_ += shownInPage_;
    shownInPage_ = 0;
    text_.clear();
}

void TtyPage::TrimIfLong() {
    if (text_.size() <= kTrimAbove) return;
    const auto cut = text_.begin() + static_cast<std::ptrdiff_t>(kTrimCount);
    // If 20 of the 1,000 characters are CRs, 980 move from one count to the other.
    const uint64_t shown = kTrimCount - static_cast<uint64_t>(std::count(text_.begin(), cut, '\r'));
    text_.erase(text_.begin(), cut);
    shownFront_ += shown;
    shownInPage_ -= shown;
}

std::string TtyPage::ShownTail(uint64_t from) const {
    from = std::max(from, shownFront_);
    if (from >= ShownEnd()) return {};
    // Walk back from the end over the shown characters wanted.
    uint64_t wanted = ShownEnd() - from;
    // For "ab", CR LF, "cd" and position 3 of 5, two characters are wanted and the walk stops at
    // "c".
    std::size_t i = text_.size();
    while (i > 0 && wanted > 0) {
        --i;
        if (text_[i] != '\r') --wanted;
    }
    std::string out;
    out.reserve(text_.size() - i);
    for (; i < text_.size(); ++i)
        if (text_[i] != '\r') out.push_back(text_[i]);
    return out;
}

}  // namespace navo

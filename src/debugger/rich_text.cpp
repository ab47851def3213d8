/*
 * Holds a text box's characters, their colours and the selection in step, and tells the listeners
 * of changes. ReplaceSelection makes every change to the text; Clear and DeleteNext select a range
 * and go through it. The colour list must stay as long as the text. Two free functions convert
 * between CR LF positions and single-break positions.
 */
#include "debugger/rich_text.h"

#include <algorithm>

namespace navo {

void RichText::Select(int start, int length) {
    start = std::clamp(start, 0, Length());
    length = std::clamp(length, 0, Length() - start);
    selStart_ = start;
    selLength_ = length;
    Notify();
}

// Text, colours and caret are all updated before Edited, the view and SelectionChanged run in that
// order, so each sees the finished state. The removed text is copied first because the view still
// needs it.
void RichText::ReplaceSelection(std::string_view text) {
    const auto at = static_cast<std::size_t>(selStart_);
    const auto n = static_cast<std::size_t>(selLength_);
    const std::string removed = text_.substr(at, n);
    text_.replace(at, n, text);
    colours_.erase(colours_.begin() + static_cast<std::ptrdiff_t>(at),
                   colours_.begin() + static_cast<std::ptrdiff_t>(at + n));
    colours_.insert(colours_.begin() + static_cast<std::ptrdiff_t>(at), text.size(), SelColour);
    selStart_ += static_cast<int>(text.size());
    selLength_ = 0;
    if (Edited) Edited(static_cast<int>(at), static_cast<int>(n), static_cast<int>(text.size()));
    if (View != nullptr) View->TextEdited(static_cast<int>(at), removed, text, SelColour);
    Notify();
}

void RichText::Clear() {
    Select(0, Length());
    ReplaceSelection("");
}

void RichText::DeleteNext() {
    if (selLength_ == 0) {
        const auto at = static_cast<std::size_t>(selStart_);
        if (at >= text_.size()) return;
        // compare stops at the end of the text, so a lone last character is handled too.
        Select(selStart_, text_.compare(at, 2, "\r\n") == 0 ? 2 : 1);
    }
    ReplaceSelection("");
}

void RichText::SetColour(int start, int length, uint32_t colour) {
    start = std::clamp(start, 0, Length());
    length = std::clamp(length, 0, Length() - start);
    const int caret = selStart_, selected = selLength_;
    const std::string same = text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    std::fill_n(colours_.begin() + start, length, colour);
    if (View != nullptr) View->TextEdited(start, same, same, colour);
    // Puts back the caret and selection whatever the view did meanwhile; SelectionChanged is not
    // raised from here.
    selStart_ = caret;
    selLength_ = selected;
}

int SingleBreakPosition(std::string_view text, int position) {
    int pairs = 0;
    // A pair counts only when its LF also lies before the position. In "a", CR, LF, "b", position
    // 3 gives 2.
    for (int i = 0; i + 1 < position && i + 1 < static_cast<int>(text.size()); ++i) {
        if (text[static_cast<std::size_t>(i)] == '\r' && text[static_cast<std::size_t>(i) + 1] == '\n') {
            ++pairs;
            ++i;
        }
    }
    return position - pairs;
}

// In "a", CR, LF, "b", position 2 gives 3. A position past the end gives the text's length.
int CrLfPosition(std::string_view text, int singleBreakPosition) {
    int single = 0;
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && single < singleBreakPosition) {
        if (text[static_cast<std::size_t>(i)] == '\r' && i + 1 < n && text[static_cast<std::size_t>(i) + 1] == '\n')
            ++i;
        ++i;
        ++single;
    }
    return i;
}

}  // namespace navo

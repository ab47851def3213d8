// The page of a TTY window: one text of byte codes whose lines are separated by CR LF,
// appended to by the guest's output and cut by 1,000 characters from its start whenever
// it grows beyond 25,000, as the teletype keeps it.
//
// The window shows it without the CRs and takes only what changed since its last look:
// the counts below are in shown characters, from the start of the run, so the window can
// drop what was cut from the front, drop what a backspace took from the end and append
// the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace navo {

class TtyPage {
public:
    static constexpr std::size_t kTrimAbove = 25000;
    static constexpr std::size_t kTrimCount = 1000;

    const std::string& Text() const { return text_; }
    std::size_t Size() const { return text_.size(); }
    bool Empty() const { return text_.empty(); }

    void Append(std::string_view s);
    void Append(char c);
    // Deletes the last character, whatever it is.
    void DeleteLast();
    void Clear();
    // Above 25,000 characters the first 1,000 go.
    void TrimIfLong();

    // Shown characters (all but CR) before the page's first one, ever cut from the front.
    uint64_t ShownFront() const { return shownFront_; }
    // Shown characters up to the page's end.
    uint64_t ShownEnd() const { return shownFront_ + shownInPage_; }
    // The lowest ShownEnd since the window's last look.
    uint64_t ShownLowWater() const { return lowWater_; }
    // The shown characters from a position (at least ShownFront) to the end.
    std::string ShownTail(uint64_t from) const;
    void MarkShown() { lowWater_ = ShownEnd(); }

private:
    void NoteEndDropped() {
        if (ShownEnd() < lowWater_) lowWater_ = ShownEnd();
    }

    std::string text_;
    uint64_t shownFront_ = 0;
    uint64_t shownInPage_ = 0;
    uint64_t lowWater_ = 0;
};

}  // namespace navo

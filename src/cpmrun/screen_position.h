#pragma once
// Where a console's output leaves the cursor, as far as it tells whether the screen moves.
//
// A printable character moves the cursor right, BS left, TAB to the next multiple of eight,
// CR to the line's start and LF a line down. The cursor sequences of the terminals guests
// drive set it too: ANSI's ESC [ row ; col H (or f) and ESC [ n A/B/C/D, the ADM-3A's ESC =
// and the VT52's ESC Y, each followed by row and column plus 32. Other sequences and
// control characters leave it where it is.
//
// Output that puts the cursor back where it was (a spinner drawn over itself, a clock or a
// count redrawn in place) leaves the screen as a person sees it standing; output that leaves
// it elsewhere (a listing, a prompt, an echo) moves it.

#include <cstdint>

namespace navo {

class ScreenPosition {
public:
    void Put(uint8_t byte);

    int64_t Line() const { return line_; }
    int64_t Column() const { return column_; }
    bool operator==(const ScreenPosition& other) const { return line_ == other.line_ && column_ == other.column_; }

private:
    enum class State : uint8_t { Text, Escape, Csi, Row, Column };
    static constexpr int kMaxParameter = 9999;

    void EndCsi(uint8_t final);

    int64_t line_ = 0;
    int64_t column_ = 0;
    State state_ = State::Text;
    int parameters_[2] = {0, 0};  // of a CSI sequence: the first two, as far as read
    int parameter_ = 0;           // the one being read
    uint8_t row_ = 0;             // of an ESC = or ESC Y address
};

}  // namespace navo

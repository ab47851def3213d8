#pragma once
// Where a console's output leaves the cursor, as far as it tells whether the screen moves.
//
// A printable character moves the cursor right. The cursor and screen codes of the
// terminals the CRT console emulates set it too, each as that terminal reads it:
//
//   every terminal   BS left, TAB to the next multiple of eight, CR to the line's start,
//                    LF a line down
//   ANSI             ESC [ row ; col H (or f), ESC [ n A/B/C/D, ESC [ 2 J (clears and homes),
//                    ESC [ s and ESC [ u (save and restore)
//   VT52             ESC A/B/C/D, ESC H (home), ESC I (up), ESC Y row+32 col+32
//   ADM-3A           0Bh up, 0Ch right, 1Eh home, 1Ah (clears and homes), ESC = row+32 col+32
//   the CRT's own    10h right; after its lead-in ESC (or ~): 0Bh down, 0Ch up, 12h home,
//   table            1Ch (clears and homes), 11h col row (binary)
//
// Other sequences and control characters leave it where it is. Where two terminals read
// one code apart, the table above says which reading counts.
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

    // What a code does to the cursor.
    enum class Move : uint8_t {
        None, Left, Right, Up, Down, Home, LineStart, Tab, Save, Restore,
        Escape,           // a lead-in: the next byte is read from the escape table
        Csi,              // ESC [: parameters and a final byte follow
        AddressRowCol32,  // two bytes follow: row and column, each plus 32
        AddressColRow,    // two bytes follow: column and row
    };

private:
    enum class State : uint8_t { Text, Escape, Tilde, Csi, Address1, Address2 };
    static constexpr int kMaxParameter = 9999;

    void Apply(Move move);
    void EndCsi(uint8_t final);

    int64_t line_ = 0;
    int64_t column_ = 0;
    int64_t savedLine_ = 0;
    int64_t savedColumn_ = 0;
    State state_ = State::Text;
    Move address_ = Move::None;   // the address sequence being read
    int parameters_[2] = {0, 0};  // of a CSI sequence: the first two, as far as read
    int parameter_ = 0;           // the one being read
    uint8_t first_ = 0;           // an address's first byte
};

}  // namespace navo

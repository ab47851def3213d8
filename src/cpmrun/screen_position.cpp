/*
 * Tracks where a console's output leaves the cursor, one byte per call to Put, without knowing any
 * screen size: the line may go below zero and the column past any width. Put is a state machine
 * whose lookup tables turn a byte into a Move, and Apply either shifts the position or sets the
 * state that reads the following bytes. A CSI sequence gathers its numbers first and ends in
 * EndCsi. The state outlives each call, so a sequence may be split anywhere, but bytes must arrive
 * in order.
 */
#include "cpmrun/screen_position.h"

#include <algorithm>
#include <array>

namespace navo {

namespace {

using Move = ScreenPosition::Move;

constexpr uint8_t kTilde = 0x7E, kDelete = 0x7F;
constexpr int kTabWidth = 8;
constexpr int kAddressOffset = 32;  // ESC = and ESC Y give row and column plus 32

struct Code {
    uint8_t Byte;
    Move Does;
};

// The control codes alone.
constexpr Code kControlCodes[] = {
    {0x08, Move::Left},      // BS
    {0x09, Move::Tab},       // TAB
    {0x0A, Move::Down},      // LF
    {0x0B, Move::Up},        // ADM-3A: cursor up
    {0x0C, Move::Right},     // ADM-3A: cursor right
    {0x0D, Move::LineStart}, // CR
    {0x10, Move::Right},     // the CRT's own table: cursor right
    {0x1A, Move::Home},      // ADM-3A: clear screen, cursor home
    {0x1B, Move::Escape},    // ESC
    {0x1E, Move::Home},      // ADM-3A: cursor home
};

// The byte after ESC (or after the CRT table's ~ lead-in, the control codes only).
constexpr Code kEscapeCodes[] = {
    {'[', Move::Csi},              // ANSI
    {'A', Move::Up},               // VT52
    {'B', Move::Down},             // VT52
    {'C', Move::Right},            // VT52
    {'D', Move::Left},             // VT52
    {'H', Move::Home},             // VT52
    {'I', Move::Up},               // VT52: reverse line feed
    {'Y', Move::AddressRowCol32},  // VT52
    {'=', Move::AddressRowCol32},  // ADM-3A
    {0x0B, Move::Down},            // the CRT's own table
    {0x0C, Move::Up},
    {0x11, Move::AddressColRow},
    {0x12, Move::Home},
    {0x1C, Move::Home},            // clear screen
};

// Built at compile time, so a code of 128 or more in a list fails to compile. Where a list names a
// byte twice, the later entry wins.
constexpr std::array<Move, 128> Table(const auto& codes) {
    std::array<Move, 128> table{};
    table.fill(Move::None);
    for (const Code& c : codes) table[c.Byte] = c.Does;
    return table;
}
constexpr std::array<Move, 128> kControl = Table(kControlCodes);
constexpr std::array<Move, 128> kAfterEscape = Table(kEscapeCodes);

// Bytes from 0x80 up count as printable, so each moves the cursor one column.
bool Printable(uint8_t byte) { return byte >= 0x20 && byte != kDelete; }

}  // namespace

// For a lead-in this sets state_, so callers put state_ back to Text before the call; doing it
// afterwards would wipe out the sequence just begun.
void ScreenPosition::Apply(Move move) {
    switch (move) {
        case Move::None: break;
        case Move::Left: column_ = std::max<int64_t>(column_ - 1, 0); break;
        case Move::Right: ++column_; break;
        case Move::Up: --line_; break;
        case Move::Down: ++line_; break;
        case Move::Home: line_ = column_ = 0; break;
        case Move::LineStart: column_ = 0; break;
        // Moves at least one column: 5 goes to 8, and 8 goes to 16.
        case Move::Tab: column_ = (column_ / kTabWidth + 1) * kTabWidth; break;
        case Move::Save:
            savedLine_ = line_;
            savedColumn_ = column_;
            break;
        case Move::Restore:
            line_ = savedLine_;
            column_ = savedColumn_;
            break;
        case Move::Escape: state_ = State::Escape; break;
        case Move::Csi:
            state_ = State::Csi;
            // Parameters the sequence leaves out stay 0, which EndCsi can tell from a given
            // number.
            parameters_[0] = parameters_[1] = 0;
            parameter_ = 0;
            break;
        case Move::AddressRowCol32:
        case Move::AddressColRow:
            state_ = State::Address1;
            address_ = move;
            break;
    }
}

void ScreenPosition::Put(uint8_t byte) {
    switch (state_) {
        case State::Text: break;
        case State::Escape:
            state_ = State::Text;
            if (byte < kAfterEscape.size()) Apply(kAfterEscape[byte]);  // anything else ends the sequence
            return;
        case State::Tilde:
            state_ = State::Text;
            // Any other byte shows that the ~ was text and is then handled as usual below: "~A"
            // advances two columns.
            if (byte < 0x20 && kAfterEscape[byte] != Move::None) {
                // Put counted the ~ when it came, so the column is at least 1 here. With ~ at
                // column 4, the column went to 5 and returns to 4 before the move.
                --column_;  // the ~ was a lead-in, not a character
                Apply(kAfterEscape[byte]);
                return;
            }
            break;
        case State::Csi:
            // Other bytes from 0x20 to 0x3F, such as '?', match no branch: they are skipped and
            // the sequence stays open.
            if (byte >= '0' && byte <= '9') {
                // Digits of a third or later parameter are dropped, and the cap keeps a long run
                // of digits from overflowing the int.
                if (parameter_ < 2)
                    parameters_[parameter_] = std::min(parameters_[parameter_] * 10 + (byte - '0'), kMaxParameter);
            } else if (byte == ';') {
                ++parameter_;
            } else if (byte >= 0x40 && byte <= 0x7E) {
                state_ = State::Text;
                EndCsi(byte);
            } else if (byte < 0x20 || byte > 0x3F) {
                state_ = State::Text;  // not a sequence after all
            }
            return;
        case State::Address1:
            first_ = byte;
            state_ = State::Address2;
            return;
        case State::Address2:
            state_ = State::Text;
            if (address_ == Move::AddressRowCol32) {
                line_ = int64_t{first_} - kAddressOffset;
                column_ = int64_t{byte} - kAddressOffset;
            } else {
                column_ = first_;
                line_ = byte;
            }
            return;
    }
    if (byte < 0x20) {
        Apply(kControl[byte]);
    } else if (Printable(byte)) {
        ++column_;
        if (byte == kTilde) state_ = State::Tilde;
    }
}

void ScreenPosition::EndCsi(uint8_t final) {
    // A missing or zero count moves by one, so ESC [ A and ESC [ 0 A are the same.
    const int count = std::max(parameters_[0], 1);
    switch (final) {
        case 'H':
        case 'f':
            line_ = std::max(parameters_[0], 1) - 1;
            column_ = std::max(parameters_[1], 1) - 1;
            break;
        case 'A': line_ -= count; break;
        case 'B': line_ += count; break;
        case 'C': column_ += count; break;
        case 'D': column_ = std::max<int64_t>(column_ - count, 0); break;
        case 'J':
            if (parameters_[0] == 2) Apply(Move::Home);  // the CRT clears and homes
            break;
        case 's': Apply(Move::Save); break;
        case 'u': Apply(Move::Restore); break;
        default: break;
    }
}

}  // namespace navo

#pragma once
// What a dialog's field rule says of a text box; the window picks the colours.

namespace navo {

enum class FieldState {
    Valid,          // black
    Invalid,        // red text
    NotApplicable,  // an allowed "N/A", green; counts as valid
    Empty,          // red background; counts as invalid
};

constexpr bool IsValidField(FieldState s) { return s == FieldState::Valid || s == FieldState::NotApplicable; }

}  // namespace navo

#include "cpmrun/screen_position.h"

#include <algorithm>

namespace navo {

namespace {
constexpr uint8_t kBackspace = 0x08, kTab = 0x09, kLineFeed = 0x0A, kReturn = 0x0D, kEscape = 0x1B;
constexpr int kTabWidth = 8;
constexpr uint8_t kAddressOffset = 32;  // ESC = and ESC Y give row and column plus 32
}  // namespace

void ScreenPosition::Put(uint8_t byte) {
    switch (state_) {
        case State::Text: break;
        case State::Escape:
            if (byte == '[') {
                state_ = State::Csi;
                parameters_[0] = parameters_[1] = 0;
                parameter_ = 0;
            } else {
                state_ = byte == '=' || byte == 'Y' ? State::Row : State::Text;
            }
            return;
        case State::Csi:
            if (byte >= '0' && byte <= '9') {
                if (parameter_ < 2)
                    parameters_[parameter_] = std::min(parameters_[parameter_] * 10 + (byte - '0'), kMaxParameter);
            } else if (byte == ';') {
                ++parameter_;
            } else if (byte >= 0x40 && byte <= 0x7E) {
                EndCsi(byte);
                state_ = State::Text;
            } else if (byte < 0x20 || byte > 0x3F) {
                state_ = State::Text;  // not a sequence after all
            }
            return;
        case State::Row:
            row_ = byte;
            state_ = State::Column;
            return;
        case State::Column:
            line_ = int64_t{row_} - kAddressOffset;
            column_ = int64_t{byte} - kAddressOffset;
            state_ = State::Text;
            return;
    }
    switch (byte) {
        case kEscape: state_ = State::Escape; break;
        case kBackspace: column_ = std::max<int64_t>(column_ - 1, 0); break;
        case kTab: column_ = (column_ / kTabWidth + 1) * kTabWidth; break;
        case kReturn: column_ = 0; break;
        case kLineFeed: ++line_; break;
        default:
            if (byte >= 0x20 && byte != 0x7F) ++column_;
            break;
    }
}

void ScreenPosition::EndCsi(uint8_t final) {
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
        default: break;
    }
}

}  // namespace navo

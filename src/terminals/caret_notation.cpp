#include "terminals/caret_notation.h"

#include <cstdint>

namespace navo {

std::string KeyStringToCaret(std::string_view keyString) {
    std::string text;
    text.reserve(keyString.size());
    for (char ch : keyString) {
        const auto c = static_cast<uint8_t>(ch);
        if (c < 32) {
            text.push_back('^');
            text.push_back(static_cast<char>(c + 64));
        } else {
            text.push_back(ch);
        }
    }
    return text;
}

std::string CaretToKeyString(std::string_view text) {
    std::string keys;
    bool caret = false;
    for (char ch : text) {
        if (caret) {
            keys.push_back(static_cast<char>(static_cast<uint8_t>(ch) - 64));
            caret = false;
        } else if (ch == '^') {
            caret = true;
        } else {
            keys.push_back(ch);
        }
    }
    return keys;
}

bool IsCaretTextValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '^') continue;
        if (i + 1 >= text.size()) return false;
        const auto next = static_cast<uint8_t>(text[++i]);
        if (next < 64 || next > 95) return false;
    }
    return true;
}

}  // namespace navo

#include "terminals/pending_input.h"

namespace navo {

bool PendingInput::Paste(std::string_view bytes) {
    if (bytes.empty()) return false;
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            // The LF of a CR LF pair goes with its CR; a lone LF is a line end of its own.
            if (i == 0 || bytes[i - 1] != '\r') text += '\r';
        } else {
            text += c;
        }
    }
    Replace(std::move(text));
    return true;
}

void PendingInput::Replace(std::string text) {
    text_ = std::move(text);
    unread_ = text_.size();
}

}  // namespace navo

#include "terminals/pending_input.h"

#include <algorithm>

namespace navo {

bool PendingInput::Paste(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(text), [](char c) { return c != '\n'; });
    if (text.empty()) return false;
    Replace(std::move(text));
    return true;
}

void PendingInput::Replace(std::string text) {
    text_ = std::move(text);
    unread_ = text_.size();
}

}  // namespace navo

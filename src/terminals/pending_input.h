// Text a terminal's guest reads a byte at a time before the last typed key: a paste, a key
// string or a device report. Its bytes go from the start; a new text replaces whatever of
// the old one is still unread.
//
//   if (pending.Paste(clipboardBytes)) SetStatus(StatusRxFull);
//   const uint8_t b = pending.Empty() ? keyByte : pending.Take();
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace navo {

class PendingInput {
public:
    // Paste as Input: the bytes, every line end made one CR (the Enter key's byte), replace
    // the pending text. A line ends in CR LF, LF or CR, as text copied on any host ends it,
    // so "DIR" LF "STAT" LF runs DIR and then STAT. A paste with no bytes changes nothing and
    // answers false: the guest reads no byte it was not given.
    bool Paste(std::string_view bytes);
    void Replace(std::string text);
    void Clear() { Replace(std::string()); }

    bool Empty() const { return unread_ == 0; }
    // The next unread byte; only while not Empty().
    uint8_t Take() { return static_cast<uint8_t>(text_[text_.size() - unread_--]); }

private:
    std::string text_;
    std::size_t unread_ = 0;  // bytes at the end of text_ not yet read
};

}  // namespace navo

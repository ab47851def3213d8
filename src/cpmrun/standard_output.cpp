/*
 * Collects bytes in one string and, once it holds 4096 or a caller flushes, hands them to the
 * active ReplacementHold or writes them to the descriptor. Flush empties the buffer whether or not
 * the bytes went out, and after the first failure Put and Write return at once.
 */
#include "cpmrun/standard_output.h"

#include <cerrno>
#include <cstring>
#include <span>

#include "core/host/host_calls.h"
#include "core/host/replacement_hold.h"

namespace navo {

void StandardOutput::Put(char c) {
    if (error_ != 0) return;
    buffer_.push_back(c);
    if (buffer_.size() >= kBufferSize) Flush();
}

void StandardOutput::Write(std::string_view bytes) {
    if (error_ != 0) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferSize) Flush();
}

bool StandardOutput::Flush() {
    if (error_ == 0 && !buffer_.empty()) {
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(buffer_.data()), buffer_.size());
        std::string why;
        if (ReplacementHold* hold = ReplacementHold::Active()) {
            if (!hold->HoldStream(fd_, bytes, [this](int error) { Fail(error); }, why)) Fail(errno, why);
        } else if (HostWriteAll(fd_, bytes.data(), bytes.size()) != bytes.size()) {
            Fail(errno);
        }
    }
    buffer_.clear();
    return error_ == 0;
}

void StandardOutput::Fail(int error, std::string cause) {
    if (error_ != 0) return;
    // An errno of 0 is stored as EIO, because error_ == 0 means that nothing has failed.
    error_ = error != 0 ? error : EIO;
    cause_ = std::move(cause);
    if (OnFailed) {
        // Moved out and cleared before the call, so the callback can set a new OnFailed without
        // destroying the function that is running.
        const auto told = std::move(OnFailed);
        OnFailed = nullptr;
        told(error_);
    }
}

std::string StandardOutput::Cause() const { return cause_.empty() ? std::strerror(error_) : cause_; }

}  // namespace navo

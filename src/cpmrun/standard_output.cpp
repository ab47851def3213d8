#include "cpmrun/standard_output.h"

#include <cerrno>

#include "core/host/host_calls.h"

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
    if (error_ == 0 && HostWriteAll(fd_, buffer_.data(), buffer_.size()) != buffer_.size()) error_ = errno;
    buffer_.clear();
    if (error_ == 0) return true;
    if (OnFailed) {
        const auto told = std::move(OnFailed);
        OnFailed = nullptr;
        told(error_);
    }
    return false;
}

}  // namespace navo

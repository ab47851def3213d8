#include "cpmrun/standard_output.h"

#include <poll.h>

#include <cerrno>

#include "core/util/host_calls.h"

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
    std::size_t done = 0;
    while (error_ == 0 && done < buffer_.size()) {
        const ssize_t n = HostWrite(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A descriptor another program made non-blocking: wait until it takes more.
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, -1);
        } else if (errno != EINTR) {
            error_ = errno;
        }
    }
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

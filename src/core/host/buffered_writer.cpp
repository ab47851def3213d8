#include "core/host/buffered_writer.h"

#include <unistd.h>

#include <cerrno>

#include "core/host/host_calls.h"

namespace navo {

void BufferedWriter::Attach(int fd) {
    Abandon();
    fd_ = fd;
    buffer_.reserve(capacity_);
}

bool BufferedWriter::Put(uint8_t byte) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    buffer_.push_back(byte);
    return buffer_.size() < capacity_ || Flush();
}

bool BufferedWriter::Flush() {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    const bool whole = HostWriteAll(fd_, buffer_.data(), buffer_.size()) == buffer_.size();
    buffer_.clear();
    return whole;
}

bool BufferedWriter::Close() {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    const bool flushed = Flush();
    const int error = errno;  // the write's failure is the one told
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (flushed) return closed;
    errno = error;
    return false;
}

void BufferedWriter::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
}

}  // namespace navo

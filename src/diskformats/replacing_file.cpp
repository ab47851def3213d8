/*
 * Writes a file through POSIX calls in the order Create, Write, Commit. Failures go through Fail,
 * which records the error and then discards the temporary file, so a later Write or Commit reports
 * EBADF until Create runs again.
 */
#include "diskformats/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace navo {

bool ReplacingFile::Fail(int number, const std::string& what) {
    error_ = {number, source_, what + ": " + std::strerror(number)};
    Discard();
    return false;
}

bool ReplacingFile::Create(const std::string& path) {
    Discard();
    path_ = path;
    written_ = 0;
    error_ = {};
    // A name of our own beside the target, so the rename stays within one file system.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = path + ".tmp" + (attempt == 0 ? std::string() : std::to_string(attempt));
        // O_EXCL refuses a name that exists, so the loop moves on from .tmp to .tmp1 and at last
        // .tmp99.
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            tempPath_ = candidate;
            return true;
        }
        if (errno != EEXIST) return Fail(errno, "Cannot create the file " + candidate);
    }
    return Fail(EEXIST, "Cannot create a temporary file beside " + path);
}

bool ReplacingFile::Write(std::span<const uint8_t> bytes) {
    if (fd_ < 0) return Fail(EBADF, "The file " + path_ + " is not open");
    const uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(errno, "Cannot write the file " + tempPath_);
        }
        // A write may take fewer bytes than asked; the loop goes on with the rest.
        p += n;
        left -= static_cast<std::size_t>(n);
        written_ += n;
    }
    return true;
}

bool ReplacingFile::Commit() {
    if (fd_ < 0) return Fail(EBADF, "The file " + path_ + " is not open");
    const int fd = fd_;
    // Cleared before the close, so that Discard, called by Fail, does not close the same
    // descriptor twice.
    fd_ = -1;
    if (::close(fd) != 0) return Fail(errno, "Cannot write the file " + tempPath_);
    if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) return Fail(errno, "Cannot replace the file " + path_);
    // The name is gone after the rename; forgetting it keeps Discard from unlinking it.
    tempPath_.clear();
    return true;
}

void ReplacingFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

}  // namespace navo

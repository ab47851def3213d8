#include "devices/spool_job_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace navo {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

bool SpoolJobFile::Fail(const char* what, std::string& error) {
    error = std::string(what) + " \"" + path_ + "\": " + std::strerror(errno);
    Remove();
    return false;
}

bool SpoolJobFile::Create(std::string& error) {
    Remove();
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    std::string pattern = (folder / "navo-print-XXXXXX").string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error = "Cannot create a spool file in \"" + folder.string() + "\": " + std::strerror(errno);
        return false;
    }
    path_ = pattern;  // ours from here on
    buffer_.reserve(kBufferSize);
    return true;
}

bool SpoolJobFile::WriteBuffer(std::string& error) {
    const uint8_t* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail("Cannot write the spool file", error);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return true;
}

bool SpoolJobFile::Put(uint8_t byte, std::string& error) {
    if (fd_ < 0) {
        errno = EBADF;
        return Fail("Cannot write the spool file", error);
    }
    buffer_.push_back(byte);
    ++size_;
    return buffer_.size() < kBufferSize || WriteBuffer(error);
}

bool SpoolJobFile::Finish(std::string& error) {
    if (fd_ < 0) {
        errno = EBADF;
        return Fail("Cannot write the spool file", error);
    }
    if (!WriteBuffer(error)) return false;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail("Cannot write the spool file", error);
    return true;
}

void SpoolJobFile::Remove() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    buffer_.clear();
    size_ = 0;
}

}  // namespace navo

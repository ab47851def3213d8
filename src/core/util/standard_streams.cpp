#include "core/util/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/util/host_calls.h"

namespace navo {

namespace {

// The stream's writes: the count taken, 0 when none could be (the stream's error).
ssize_t WriteStandardError(void*, const char* data, std::size_t size) {
    return static_cast<ssize_t>(HostWriteAll(STDERR_FILENO, data, size));
}

}  // namespace

bool OpenClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is taken, and every lower one is open by now: this one.
        // Not closed on exec, so that a program this one starts has the same three.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened == fd) continue;
        if (opened >= 0) ::close(opened);
        return false;
    }
    return true;
}

bool WriteStandardErrorThroughHostCalls() {
    const cookie_io_functions_t calls{nullptr, WriteStandardError, nullptr, nullptr};
    std::FILE* stream = ::fopencookie(nullptr, "w", calls);
    if (stream == nullptr) return false;
    std::setvbuf(stream, nullptr, _IONBF, 0);
    stderr = stream;
    return true;
}

int FinishStandardOutput(const char* program, int code) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int cause = errno;
    if (flushed && std::ferror(stdout) == 0) return code;
    // A write that failed earlier left the stream's error mark but no cause behind it.
    std::fprintf(stderr, "%s: standard output: %s\n", program,
                 !flushed && cause != 0 ? std::strerror(cause) : "a write failed");
    return 74;
}

}  // namespace navo

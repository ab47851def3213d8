#include "core/host/host_calls.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

#include "core/host/end_signals.h"

namespace navo {

namespace {

HostFault g_fault = nullptr;

// True, with errno set, when the fault fails this call.
bool Faulted(int fd, HostCall call) {
    if (g_fault == nullptr) return false;
    const int error = g_fault(fd, call);
    if (error == 0) return false;
    errno = error;
    return true;
}

// Waits until the descriptor is ready for `events` (or has an error for the call to tell);
// false, with errno EINTR, when the program was asked to end before it was.
bool Ready(int fd, short events) {
    for (;;) {
        const bool ending = EndAsked();
        pollfd p[2] = {{fd, events, 0}, {ending ? -1 : EndSignalNotice(), POLLIN, 0}};
        const int n = ::poll(p, 2, ending ? 0 : -1);
        if (n < 0 && errno != EINTR) return true;  // the call itself tells what is wrong
        if (n > 0 && p[0].revents != 0) return true;
        if (ending) {
            errno = EINTR;
            return false;
        }
        // Interrupted, or the notice came: looked at again as an end.
    }
}

}  // namespace

HostFault SetHostFault(HostFault fault) {
    const HostFault before = g_fault;
    g_fault = fault;
    return before;
}

ssize_t HostPread(int fd, void* buffer, std::size_t size, off_t offset) {
    return Faulted(fd, HostCall::Read) ? -1 : ::pread(fd, buffer, size, offset);
}

ssize_t HostWrite(int fd, const void* data, std::size_t size) {
    return Faulted(fd, HostCall::Write) ? -1 : ::write(fd, data, size);
}

ssize_t HostPwrite(int fd, const void* data, std::size_t size, off_t offset) {
    return Faulted(fd, HostCall::Write) ? -1 : ::pwrite(fd, data, size, offset);
}

ssize_t HostReadOnce(int fd, void* buffer, std::size_t size) {
    return Faulted(fd, HostCall::Read) ? -1 : ::read(fd, buffer, size);
}

ssize_t HostRead(int fd, void* buffer, std::size_t size) {
    if (Faulted(fd, HostCall::Read)) return -1;
    for (;;) {
        // Read first: a named pipe without a writer has ended, though poll() waits on it.
        if (EndAsked() && !Ready(fd, POLLIN)) return -1;
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) return n;
        if (errno != EINTR && !Ready(fd, POLLIN)) return -1;
    }
}

std::size_t HostWriteAll(int fd, const void* data, std::size_t size) {
    if (size == 0) return 0;
    struct stat st {};
    const bool inTurn = ::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode));
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        if (inTurn && !Ready(fd, POLLOUT)) break;
        // A pipe that shows room takes PIPE_BUF bytes at once: the write cannot wait.
        const std::size_t step = inTurn ? std::min<std::size_t>(size - done, PIPE_BUF) : size - done;
        const ssize_t n = HostWrite(fd, bytes + done, step);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            errno = EIO;  // takes nothing and says nothing: no more will come of asking
            break;
        } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            break;
        }
    }
    return done;
}

}  // namespace navo

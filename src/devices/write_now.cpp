/*
 * Pushes bytes into a descriptor until it takes no more, and returns how many went. WriteNow and
 * SendNow supply the system call, and TakeNow holds the loop they share.
 */
#include "devices/write_now.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "core/host/host_calls.h"

namespace navo {

namespace {

template <class Write>
std::size_t TakeNow(intptr_t descriptor, std::size_t size, Write write) {
    // A negative descriptor, such as one not open, counts as taking nothing.
    if (descriptor < 0 || size == 0) return 0;
    std::size_t taken = 0;
    while (taken < size) {
        // A short write moves the offset on: if 3 of 10 bytes go, the next call offers 7 from
        // offset 3.
        const ssize_t n = write(static_cast<int>(descriptor), taken, size - taken);
        if (n > 0) {
            taken += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // full (EAGAIN), or failed: the port's writer meets it again
        }
    }
    return taken;
}

}  // namespace

std::size_t WriteNow(intptr_t descriptor, const char* data, std::size_t size) {
    return TakeNow(descriptor, size, [data](int fd, std::size_t from, std::size_t n) {
        return HostWrite(fd, data + from, n);
    });
}

std::size_t SendNow(intptr_t descriptor, const char* data, std::size_t size) {
    return TakeNow(descriptor, size, [data](int fd, std::size_t from, std::size_t n) {
        // MSG_DONTWAIT keeps this one call from blocking, whatever the socket's own mode.
        return ::send(fd, data + from, n, MSG_NOSIGNAL | MSG_DONTWAIT);
    });
}

}  // namespace navo

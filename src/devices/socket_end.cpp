#include "devices/socket_end.h"

#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#ifdef __linux__
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#endif

namespace navo {

bool ShutSending(intptr_t descriptor) {
    return descriptor >= 0 && ::shutdown(static_cast<int>(descriptor), SHUT_WR) == 0;
}

int64_t HostUnsent(intptr_t descriptor, bool shut) {
#ifdef SIOCOUTQ
    int queued = 0;
    if (descriptor < 0 || ::ioctl(static_cast<int>(descriptor), SIOCOUTQ, &queued) != 0) return 0;
    return std::max<int64_t>(0, int64_t{queued} - (shut ? 1 : 0));
#else
    (void)descriptor;
    (void)shut;
    return 0;
#endif
}

HostArrivals ArrivalsOf(intptr_t descriptor) {
    HostArrivals arrivals;
#ifdef __linux__
    tcp_info info{};
    socklen_t length = sizeof info;
    if (descriptor < 0 || ::getsockopt(static_cast<int>(descriptor), IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return arrivals;
    // An older host fills less of the record: what it leaves stays 0.
    arrivals.InOrder = info.tcpi_bytes_received;
    arrivals.DataSegments = info.tcpi_data_segs_in;
    arrivals.MsSinceData = info.tcpi_last_data_recv;
#else
    (void)descriptor;
#endif
    return arrivals;
}

int64_t DropUnread(intptr_t descriptor) {
    if (descriptor < 0) return 0;
    int64_t dropped = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::recv(static_cast<int>(descriptor), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            dropped += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return dropped;  // nothing more now, the end of the stream, or a failure
        }
    }
}

void RaiseSendRoom(intptr_t descriptor, int64_t more) {
    if (descriptor < 0 || more <= 0) return;
    int size = 0;
    socklen_t length = sizeof size;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_SNDBUF, &size, &length) != 0) return;
    // The host keeps about twice the size asked for, its own bookkeeping taking the rest, and
    // caps it at its limit for programs; room taken by small writes costs more than their
    // bytes, hence the margin.
    const int64_t wanted = std::min<int64_t>(INT_MAX / 2, int64_t{size} + 4 * more + (64 << 10));
    const int asked = static_cast<int>(wanted);
    ::setsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_SNDBUF, &asked, sizeof asked);
}

}  // namespace navo

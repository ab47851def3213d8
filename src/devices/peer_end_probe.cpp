#include "devices/peer_end_probe.h"

#include <poll.h>

namespace navo {

bool PeerHasEnded(intptr_t descriptor) {
#ifdef POLLRDHUP
    if (descriptor < 0) return false;
    pollfd p{static_cast<int>(descriptor), POLLRDHUP, 0};
    if (poll(&p, 1, 0) != 1) return false;
    // The peer's FIN shows as POLLRDHUP however much data waits before it; a reset as
    // POLLHUP or POLLERR.
    return (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
#else
    (void)descriptor;
    return false;
#endif
}

}  // namespace navo

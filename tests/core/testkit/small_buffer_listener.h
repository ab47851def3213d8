// A listening TCP socket on the loopback, on a port the host chooses, whose accepted
// connections take over the least receive buffer the host gives (and, where asked, small
// segments): a peer that reads nothing then holds little of what is sent to it, and the
// rest waits in the sender's host.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace navo::testing {

struct SmallBufferListener {
    int Fd = -1;
    int Port = 0;  // 0: not listening
};

// `segment`: the largest segment of the accepted connections; 0 leaves the host's.
inline SmallBufferListener ListenWithSmallBuffer(int segment = 0) {
    SmallBufferListener l;
    l.Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int least = 1;
    ::setsockopt(l.Fd, SOL_SOCKET, SO_RCVBUF, &least, sizeof least);
    if (segment > 0) ::setsockopt(l.Fd, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(l.Fd, reinterpret_cast<sockaddr*>(&address), size) == 0 && ::listen(l.Fd, 1) == 0 &&
        ::getsockname(l.Fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        l.Port = ntohs(address.sin_port);
    return l;
}

}  // namespace navo::testing

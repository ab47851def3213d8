// A listening TCP socket on the loopback whose queue of one waiting connection is full: the
// host answers no further connection request until that one is taken, so a client's connect
// stays under way (its requests unanswered) for as long as the test wants.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace navo::testing {

class FullListener {
public:
    FullListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        Ready = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 0) == 0 &&
                ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) == 0;
        Port = ntohs(a.sin_port);
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        Ready = Ready && ::connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~FullListener() {
        ::close(filler_);
        ::close(fd_);
    }
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;
    // Takes the waiting connection: the next request gets in.
    void Free() { ::close(::accept(fd_, nullptr, nullptr)); }
    bool Ready = false;
    uint16_t Port = 0;

private:
    int fd_ = -1;
    int filler_ = -1;
};

}  // namespace navo::testing

// A socket file at a path, as a server leaves one: it stays after the socket is closed, and
// opening it as a file fails.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace navo::testing {

// Binds a Unix socket to the path (at most 107 bytes) and closes it; whether it was bound.
inline bool MakeSocketFile(const std::string& path) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool bound = s >= 0 && path.size() < sizeof address.sun_path &&
                       ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (s >= 0) ::close(s);
    return bound;
}

}  // namespace navo::testing

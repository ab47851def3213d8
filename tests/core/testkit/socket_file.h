// A socket file at a path, as a server leaves one: it stays after the socket is closed, and
// opening it as a file fails.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace navo::testing {

// Binds a Unix socket to the path and closes it; whether it was bound. The socket is bound
// through a descriptor of its folder (/proc/self/fd/N/NAME), since a socket's address holds
// at most 107 bytes and the folder may lie deep (the test's own TMPDIR in the build tree).
inline bool MakeSocketFile(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const std::string through = "/proc/self/fd/" + std::to_string(dir) + "/" + name;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, through.c_str(), sizeof address.sun_path - 1);
    const bool bound = s >= 0 && through.size() < sizeof address.sun_path &&
                       ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (s >= 0) ::close(s);
    ::close(dir);
    return bound;
}

}  // namespace navo::testing

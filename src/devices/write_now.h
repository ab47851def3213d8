// The guest's bytes handed to a host port or connection at once, where it takes them without
// waiting: a port then shows the guest its output ready again, and a send is complete, with no
// round of the host's events between two bytes. What the host does not take at once (its
// buffers full, or a failure) is left to the port's own buffered writer, which sends it from
// the host's events and reports what fails.
#pragma once

#include <cstddef>
#include <cstdint>

namespace navo {

// The bytes of `data` a non-blocking tty descriptor takes at once, from the first: 0 when it
// takes none now or fails.
std::size_t WriteNow(intptr_t descriptor, const char* data, std::size_t size);

// The same for a connected socket, which never raises SIGPIPE for a peer that has gone.
std::size_t SendNow(intptr_t descriptor, const char* data, std::size_t size);

}  // namespace navo

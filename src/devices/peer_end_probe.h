// Whether a connected socket's peer has ended its side (closed or reset), looked at
// without reading the data that came before the end: a port whose received-data queue is
// full stops reading, and would otherwise never see the close behind the unread bytes.
#pragma once

#include <cstdint>

namespace navo {

// True when the peer of the connected socket `descriptor` has closed or reset the
// connection. Where the host cannot tell without reading, always false.
bool PeerHasEnded(intptr_t descriptor);

}  // namespace navo

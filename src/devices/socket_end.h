// The host's side of a connection's end, on a connected TCP socket's descriptor: what the
// host still holds to send and has received unread, the end of the stream sent after the
// last byte, and room for the bytes a closing connection still has to hand the host. A
// socket closed with input unread makes the host answer with a reset, which drops what it
// still holds to send; these let a close avoid that, or tell what it drops.
#pragma once

#include <cstdint>

namespace navo {

// Shuts the sending side: the peer reads the end of the stream after the last byte, and the
// socket still reads. False when the host refuses (the connection is gone).
bool ShutSending(intptr_t descriptor);

// The bytes handed to the host that the peer has not yet taken (acknowledged); the end of
// the stream, which the host counts as one more once the sending side is shut, not among
// them. 0 where the host cannot tell.
int64_t HostUnsent(intptr_t descriptor, bool shut);

// What has come in on the connection so far: the bytes the host took in order, the segments
// that carried data, taken or not, and how long ago the host last took data. A segment the
// host dropped (no room, or outside the window it offers) counts among the segments and adds
// nothing to the bytes: its sender sends it again.
struct HostArrivals {
    uint64_t InOrder = 0;
    uint64_t DataSegments = 0;
    uint32_t MsSinceData = 0;
};
HostArrivals ArrivalsOf(intptr_t descriptor);

// Reads and drops every byte that waits unread in the host; how many.
int64_t DropUnread(intptr_t descriptor);

// Lets the host take `more` bytes to send besides what it holds now, as far as the host
// allows a program's send buffer to grow.
void RaiseSendRoom(intptr_t descriptor, int64_t more);

}  // namespace navo

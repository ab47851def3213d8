#pragma once
// Which interrupt stubs a source of the machine can raise: a run that waits for a stub's
// request (a halted processor for the NMI, a guest for a device's receive request) waits
// for ever when no source is wired to that stub.

namespace navo::cpmrun {

struct Session;

// True when some interrupt source is wired to `stub`, straight or through chained stubs.
// The receive source of device `exceptRxOf` (-1: none) does not count.
bool SourceWiredTo(Session& s, int stub, int exceptRxOf = -1);

}  // namespace navo::cpmrun

#pragma once
// What can still reach a guest from outside its program: a byte for a device, an interrupt,
// a timer's tick. A run whose guest waits for none of them that can come waits for ever.

namespace navo::cpmrun {

struct Session;

// True when some interrupt source is wired to `stub`, straight or through chained stubs.
// The receive source of device `exceptRxOf` (-1: none) does not count.
bool SourceWiredTo(Session& s, int stub, int exceptRxOf = -1);

// Whether a byte can still reach `device`: from standard input until it has ended, from a
// console window the user types into, from a serial or network port's host line, or from
// another interrupt source wired to the device's receive request. Bytes a console already
// holds (a paste, a CRT's report) keep its receive request raised, so the guest's look
// finds them; a printer or spooler gives only what its input option says, at once.
bool ByteCanArrive(Session& s, int device);

// Some timer of the machine counts (T-states, or a window timer that ticks).
bool TimerRuns(Session& s);

// Whether the processor can still take an interrupt: an NMI is requested or a source is
// wired to it (the front panel's NMI button, the one source left out, has no panel to be
// pressed here); or interrupts are enabled and some enabled, unmasked stub is requested
// or fed by a source that can still raise it (a device a byte can reach, a timer that
// runs, any other wired source: a disk controller, a board, a transmit request).
bool InterruptCanCome(Session& s);

}  // namespace navo::cpmrun

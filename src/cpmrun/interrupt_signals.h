#pragma once
// SIGINT, SIGTERM and SIGHUP end a navo-cpmrun run as a stop instead of killing the program:
// the handler only notes the signal's number, which the runner's host sees at its next yield
// or wait; the run then ends, the end steps write their files and drain the ports, and the
// program exits with 128 + the number. A second one of the three, of any kind, ends the
// program at once (128 + its number), with the terminal's own mode given back. A signal the
// program was started with ignored (nohup, a background job of a script) stays ignored.
// The handlers do not restart an interrupted read, so a read of standard input that waits
// for ever returns.

#include <csignal>

namespace navo::cpmrun {

void InstallInterruptHandlers();
// The number of the signal that asked the program to end, 0 while none has.
const volatile std::sig_atomic_t* InterruptFlag();

}  // namespace navo::cpmrun

#pragma once
// Standard input on a terminal: while the run lasts the terminal neither echoes nor edits
// lines, so the guest takes each key as it is typed and echoes it itself (Enter arrives as
// CR; Ctrl-S, Ctrl-Q, Ctrl-Z and Ctrl-\ reach the guest as their codes). Ctrl-C still
// raises SIGINT, which ends the run. The terminal's own mode comes back on every way out:
// the program's exit (atexit), and through the program's EndSignals, which takes these two
// steps as its terminal steps, Ctrl-C typed again that ends it at once, a signal that kills
// it, and a stop; the run takes the terminal again once continued. A run in the background
// of its shell leaves the terminal alone.

namespace navo::cpmrun {

// Takes the terminal of standard input; false when standard input is no terminal or the
// program is not in the terminal's foreground.
bool TakeTerminalInput();
// Gives the terminal its own mode back, when it was taken. Safe in a signal handler.
void RestoreTerminalInput();
// Takes the terminal again after a stop, when it was taken and the program is in its
// foreground once more. Safe in a signal handler.
void ResumeTerminalInput();

}  // namespace navo::cpmrun

#pragma once
// Standard input on a terminal: while the run has the terminal in its foreground the terminal
// neither echoes nor edits lines, so the guest takes each key as it is typed and echoes it
// itself (Enter arrives as CR; Ctrl-S, Ctrl-Q, Ctrl-Z and Ctrl-\ reach the guest as their
// codes). Ctrl-C still raises SIGINT, which ends the run.
//
// The terminal's mode is the run's only while the run's process group is the terminal's
// foreground group: a run in the background of its shell (`&`, under `timeout`, which puts
// it in a group of its own) leaves the terminal as it is, and takes it once brought to the
// foreground (`fg`). The terminal's own mode comes back on every way out: the program's exit
// (atexit), and through the program's EndSignals, which takes these two steps as its
// terminal steps, Ctrl-C typed again that ends it at once, a signal that kills it, and a
// stop. A run that gave the terminal back (a stop, then `bg`) never touches it from the
// background, not at its exit either. A terminal that is not the program's controlling
// terminal (under setsid) has no foreground group of the run's: it is never taken.

namespace navo::cpmrun {

// Notes that standard input is a terminal the run takes while it has it in its foreground,
// and takes it now when it does and has not yet. False when standard input is no terminal.
// Asked at the start, and again whenever the run finds itself in the foreground before it
// reads the terminal: bash's fg brings a job that was not stopped to the foreground without
// continuing it.
bool TakeTerminalInput();
// Gives the terminal its own mode back, when the run's mode is on it and the run is in its
// foreground. Safe in a signal handler.
void RestoreTerminalInput();
// Takes the terminal (again) once continued, when the run is in its foreground and its mode
// is not on it: after a stop, or a run started in the background brought to the foreground.
// Safe in a signal handler.
void ResumeTerminalInput();

}  // namespace navo::cpmrun

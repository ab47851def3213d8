// The one way navo and navo-cpmrun start another program. Two kinds:
//
// A command the program waits for (RunCommand: the print command and the printer list,
// lp and lpstat) runs in a process group of its own. The signals that a shell, a terminal,
// `timeout` or a service manager send to the program's whole group (kill -INT -PGID, the
// terminal's Ctrl-C and hang-up, `timeout`'s second copy) are the program's to take as its
// end signals say (end_signals.h); reaching the command, they would kill the print job the
// end steps are handing over. The command is waited for up to a limit, its output read as it
// comes; past the limit its whole group is killed and reaped.
//
// While it runs its group is on a list that the at-once end reads (Ctrl-C typed again,
// end_signals.h): the group gets the SIGINT that Ctrl-C would have given it in the
// program's own group, and SIGKILL if the command has not ended a moment later
// (kAtOnceGrace), so no command outlives a program that ended at once. Whoever then holds
// the program's orphans (init) reaps it.
//
// A program started to outlive the one that starts it (StartDetached: navo's System Info
// program) runs in a session of its own and is not waited for.
//
// Run with an argument list, never through a shell. Descriptors of the program other than
// standard input, output and error never reach the command (a disk image's lock would
// otherwise stay held by the print command).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace navo {

struct CommandResult {
    bool Started = false;   // false: Error says why it did not start
    bool Finished = false;  // it ended within the limit (false: killed at the limit)
    int ExitCode = -1;      // its exit code; -1 when it did not exit
    int Signal = 0;         // the signal it died of, 0 when it did not
    std::string Out, Err;   // what it wrote to standard output and error (the first kCaptured bytes)
    std::string Error;      // the host's cause where it did not start
};

// How much of a command's output is kept; the rest is read and dropped.
inline constexpr std::size_t kCaptured = 1 << 20;
// How long the at-once end waits for a command to end on its SIGINT before killing it.
inline constexpr std::chrono::milliseconds kAtOnceGrace{500};

// Runs `program` (searched in PATH) with `arguments`, standard input from /dev/null, and
// waits until it ends or `limit` has passed.
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                         std::chrono::milliseconds limit);

// Starts `program` (searched in PATH) without arguments in a session of its own, not waited
// for. False, with the host's cause in `error`, when it could not be started.
bool StartDetached(const std::string& program, std::string& error);

// The at-once end's step for the commands still running: safe in a signal handler (it
// makes only system calls), and waits no longer than kAtOnceGrace and a start under way.
void EndCommandsAtOnce();

}  // namespace navo

// navo-cpmrun: runs a CP/M program headless through the machine's run loop and reports
// its speed; the shell's way into every capability a guest reaches. A test and
// measuring tool. `navo-cpmrun --help` lists the options.
//
// The program's own machine (NavoSystem) is initialised as at start-up: device 0 is a
// console on standard input and output (data port 20h, status 21h on the native map). The
// CP/M call stub (BDOS 2 and 9 through 0005h) works beside it on ports FEh and FFh.

#include <cstdio>
#include <string>
#include <vector>

#include "core/host/end_signals.h"
#include "core/host/standard_streams.h"
#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "cpmrun/terminal_input.h"

int main(int argc, char** argv) {
    if (!navo::OpenClosedStandardStreams()) return navo::cpmrun::kExitNoInput;
    // Every line on standard error begins with "navo-cpmrun: "; a message waits for a reader
    // as outputs do.
    navo::WriteStandardErrorThroughHostCalls("navo-cpmrun");
    navo::WriteStandardOutputThroughHostCalls();  // the help, whose failed write keeps its cause
    using namespace navo::cpmrun;
    // Standard output to a pipe whose reader has gone ends the run through its end steps as
    // any other output does.
    navo::IgnoreBrokenPipes();
    // Then the host's signals: an end signal while the machine is built is noted too, and ends
    // the run at its start; the run loop polls the note. The terminal, once the run takes it,
    // gets its own mode back on every way out a signal handler sees, and again the run's
    // mode after a stop.
    const navo::EndSignals endSignals({RestoreTerminalInput, ResumeTerminalInput});
    Session session;
    OptionTable options;
    AddAllOptions(options, session);

    const std::vector<std::string> words(argv + 1, argv + argc);
    const std::string error = options.Parse(session, words);
    if (session.HelpAsked) {
        std::fputs(options.HelpText().c_str(), stdout);
        return navo::FinishStandardOutput("navo-cpmrun", kExitFinished);
    }
    // A wrong command line: one line that names what is wrong, and where the options are told.
    if (!error.empty() || (session.Program.empty() && session.ProgramNeeded && session.RunGuest)) {
        std::fprintf(stderr, "%s (see --help)\n", error.empty() ? "no program file" : error.c_str());
        return kExitUsage;
    }
    session.Outcome.WatchEndSignals(navo::EndSignalFlag());
    // The terminal, when it is standard input, is taken while the run is in its foreground.
    if (TakeTerminalInput()) session.Stdio.InForeground = [] { TakeTerminalInput(); };
    return RunSession(session);
}

#pragma once
// How a navo-cpmrun run ends, in one record: every step, device, host file and standard
// output reports into it what failed, and ExitCode ranks the reports into the one exit code.
//
//   an output failed (a file, a device's host file, standard output)       74
//   an input failed (a file that cannot be read, a device's host file)      66
//   a signal interrupted the run                                            128 + N
//   a step refused to go on (its code), else the guest's own ending
//   a step reported a failure and let the run go on                         1
//
// A failure outranks everything below it: the run's own code (the instruction limit, say)
// never hides a file that was not written, nor a signal a lost input.

#include <csignal>
#include <string>

#include "core/device_failure.h"

namespace navo::cpmrun {

// Exit codes of the run.
enum ExitCode : int {
    kExitFinished = 0,         // the program ended (or the run's own end rule was met)
    kExitStopped = 1,          // the machine stopped (breakpoint, halt, a failing step)
    kExitUnhandledCall = 2,    // a CP/M call the stub does not serve
    kExitInstructionLimit = 3, // --max-instructions reached
    kExitHaltedForGood = 4,    // halted with interrupts disabled and nothing that could wake it
    kExitUsage = 64,
    kExitBadProgram = 65,
    kExitNoInput = 66,
    kExitOutputFailed = 74,
    kExitSignalBase = 128,  // + the number of the signal that interrupted the run
};

class RunOutcome {
public:
    // What a device, a host file or standard output told of its failure. The first one that
    // takes no more ends the run: it is named on standard error once.
    void DeviceFailed(const DeviceFailure& failure);
    // A step refused to go on with `code`: kExitOutputFailed and kExitNoInput count as a
    // failed output and input, any other code is the run's own (the first one stays).
    void Refused(int code);
    // A step reported a failure (on standard error) and let the run go on.
    void StepFailed() { stepFailed_ = true; }
    // The guest's run ended with its own code.
    void GuestEnded(int code) { guest_ = code; }
    // The signal that interrupted the run (0: none).
    void Interrupted(int signal) {
        if (signal != 0) signal_ = signal;
    }

    bool OutputFailed() const { return outputFailed_; }
    bool InputFailed() const { return inputFailed_; }
    // A failure that takes no more was told: the run goes on only through its end steps.
    bool RunEnds() const { return ends_; }
    // Reports so far: a step that returns false without one refused with kExitStopped.
    int Reports() const { return reports_; }

    // The ranking above, the one place that makes the exit code.
    int ExitCode() const;

private:
    bool outputFailed_ = false;
    bool inputFailed_ = false;
    bool ends_ = false;
    bool stepFailed_ = false;
    int refusal_ = 0;
    int guest_ = kExitFinished;
    int signal_ = 0;
    int reports_ = 0;
};

}  // namespace navo::cpmrun

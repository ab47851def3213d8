#pragma once
// How a navo-cpmrun run ends, in one record: every step, device, host file, standard input
// and output reports into it what failed, and the end signal that asked the program to end
// is noted in it. It alone says when the run stops (RunEnds) and with what code (ExitCode,
// which ranks the reports into the one exit code).
//
//   an output failed (a file, a device's host file, standard output)       74
//   an input failed (a file that cannot be read, a device's host file)      66
//   an end signal ended the run                                             128 + N
//   a step failed with its code, else the guest's own ending
//   a step failed without a code of its own, or warned and let the run go on 1
//
// A failure outranks everything below it: the run's own code (the instruction limit, say)
// never hides a file that was not written, nor a signal a lost input.

#include <atomic>
#include <string>

#include "core/device_failure.h"

namespace navo::cpmrun {

// Exit codes of the run.
enum ExitCode : int {
    kExitFinished = 0,         // the program ended (or the run's own end rule was met)
    kExitStopped = 1,          // the machine stopped (breakpoint, halt, a failing step)
    kExitUnhandledCall = 2,    // a CP/M call the stub does not serve
    kExitInstructionLimit = 3, // --max-instructions reached
    kExitHaltedForGood = 4,    // halted, or in a loop that changes nothing, and nothing can move it on
    kExitUsage = 64,
    kExitBadProgram = 65,
    kExitNoInput = 66,
    kExitOutputFailed = 74,
    kExitSignalBase = 128,  // + the number of the end signal that ended the run
};

class RunOutcome {
public:
    // What a device, a host file or standard output told of its failure. The first one that
    // takes no more ends the run: it is named on standard error once.
    void DeviceFailed(const DeviceFailure& failure);
    // A step failed with `code`: kExitOutputFailed and kExitNoInput count as a failed
    // output and input, any other code is the run's own (the first one stays).
    void Refused(int code);
    // A step failed (said on standard error) with no code of its own: 1.
    void StepFailed() {
        ++reports_;
        stepFailed_ = true;
    }
    // A step could not do a part of its work it can do without (said on standard error):
    // the run goes on, and ends with 1 at most.
    void Warned() { stepFailed_ = true; }
    // The guest's run ended with its own code.
    void GuestEnded(int code) { guest_ = code; }

    // The flag the end signals' handler sets to the signal's number (null: none watched).
    void WatchEndSignals(const std::atomic<int>* flag) { endSignalFlag_ = flag; }
    // The end signal that ended the run, 0 while none has come.
    int EndSignal();

    bool OutputFailed() const { return outputFailed_; }
    // The run ends: a failure that takes no more was told, or an end signal came. No step
    // runs after it but the end steps.
    bool RunEnds();
    // Failures reported so far: a step fails when it reports one, or when it returns false
    // (without a report: kExitStopped).
    int Reports() const { return reports_; }

    // The ranking above, the one place that makes the exit code.
    int ExitCode();

private:
    bool outputFailed_ = false;
    bool inputFailed_ = false;
    bool ends_ = false;
    bool stepFailed_ = false;
    int refusal_ = 0;
    int guest_ = kExitFinished;
    int signal_ = 0;
    int reports_ = 0;
    const std::atomic<int>* endSignalFlag_ = nullptr;
};

}  // namespace navo::cpmrun

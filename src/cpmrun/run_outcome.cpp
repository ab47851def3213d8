/*
 * Failure reports set flags that are never cleared, and the exit code is worked out from them only
 * when asked, so an input and an output failure may arrive in either order. The end signal is
 * polled: RunEnds and ExitCode both call EndSignal, which copies the handler's flag into the
 * record.
 */
#include "cpmrun/run_outcome.h"

#include <cstdio>
#include <cstring>

namespace navo::cpmrun {

void RunOutcome::DeviceFailed(const DeviceFailure& failure) {
    ++reports_;
    const bool output = failure.Way == FailedWay::Output;
    (output ? outputFailed_ : inputFailed_) = true;
    // Once the run is ending, by an earlier device or a signal, a failure still counts for the
    // exit code but prints nothing.
    if (!failure.TakesNoMore || ends_) return;
    ends_ = true;
    const std::string device = failure.Device.empty() ? std::string("a device") : failure.Device;
    std::fprintf(stderr, "%s can %s: the run ended\n", device.c_str(),
                 output ? "take no more output" : "give no more input");
}

void RunOutcome::Refused(int code) {
    ++reports_;
    if (code == kExitOutputFailed) {
        outputFailed_ = true;
    } else if (code == kExitNoInput) {
        inputFailed_ = true;
    } else if (refusal_ == 0) {
        refusal_ = code;
    }
}

int RunOutcome::EndSignal() {
    // The first number seen is kept, so a later signal changes neither message nor code.
    if (signal_ != 0 || endSignalFlag_ == nullptr || *endSignalFlag_ == 0) return signal_;
    signal_ = static_cast<int>(*endSignalFlag_);
    ends_ = true;
    std::fprintf(stderr, "interrupted by signal %d (%s): the run ended\n", signal_, strsignal(signal_));
    return signal_;
}

bool RunOutcome::RunEnds() {
    EndSignal();
    return ends_;
}

int RunOutcome::ExitCode() {
    if (outputFailed_) return kExitOutputFailed;
    if (inputFailed_) return kExitNoInput;
    // Polls again for a signal that came after the last RunEnds; signal 2 gives 130.
    if (EndSignal() != 0) return kExitSignalBase + signal_;
    if (refusal_ != 0) return refusal_;
    if (guest_ != kExitFinished) return guest_;
    return stepFailed_ ? kExitStopped : kExitFinished;
}

}  // namespace navo::cpmrun

#include "iobus/input_wait.h"

#include "iobus/device_layer.h"

namespace navo {

InputWait::InputWait(Machine& m, DeviceLayer& devices) : m_(m), devices_(devices) {}

void InputWait::SetInputWaitLight(bool wait) {
    InputWaitActive = wait;
    m_.Panel->SetInputWaitLamp(wait);
}

void InputWait::SetIOWaitEnabled(bool enabled) {
    D80ideIOWaitEnabled = enabled;
    if (!enabled) SetInputWaitLight(false);
}

void InputWait::WaitForInput(int device) {
    if (!D80ideIOWaitEnabled) return;
    const int outer = waitingDevice_;  // a wait entered from a yield of another one
    waitingDevice_ = device;
    SetInputWaitLight(true);
    // Each turn looks first and yields after, so a byte already there ends the wait at once
    // and a host that watches the looks knows each yield for a turn of this wait.
    for (;;) {
        if (devices_.DeviceIsInputReady(device)) break;
        if (!InputWaitActive || m_.Run.QuitRequested) break;
        if (Arrival != nullptr && !Arrival->InputCanArrive(device)) break;  // as a cancel would
        m_.Host.YieldWaiting();
    }
    waitingDevice_ = outer;
    SetInputWaitLight(false);
}

}  // namespace navo

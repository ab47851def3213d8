#include "iobus/input_wait.h"

#include "core/wait_turn.h"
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
    // Each turn yields first, then tests for the byte before the cancel, so a byte that came
    // in the yield is taken even when the same yield cancelled the wait.
    for (;;) {
        const bool goesOn = WaitTurn(m_);
        if (devices_.DeviceIsInputReady(device)) break;
        if (!InputWaitActive || !goesOn) break;
        if (Arrival != nullptr && !Arrival->InputCanArrive(device)) break;  // as a cancel would
    }
    waitingDevice_ = outer;
    SetInputWaitLight(false);
}

}  // namespace navo

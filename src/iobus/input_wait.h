#pragma once
// The waiting input of the D80IDE-compatible console ports and of the TUART's parallel
// inputs: with the "ioWait Enabled" option on, an IN from such a port holds the
// instruction, yielding to the host, until the device has a byte, the user cancels the
// wait with the front panel's lamp button, the option is switched off, the machine is
// reset or the program closes. The machine's front panel shows the wait on its lamp.

#include "core/machine.h"

namespace navo {

class DeviceLayer;

// A host that can tell when a waited-for input can never come (a headless run whose
// standard input has ended, or a device nobody types into). Null: every wait can be served.
class InputArrival {
public:
    virtual ~InputArrival() = default;
    virtual bool InputCanArrive(int device) = 0;
};

class InputWait {
public:
    InputWait(Machine& m, DeviceLayer& devices);
    InputWait(const InputWait&) = delete;
    InputWait& operator=(const InputWait&) = delete;

    // The option "ioWait Enabled (D80IDE or TUART)" (setting "D80ideIOWaitEnabled").
    bool D80ideIOWaitEnabled = true;
    // True while an input waits; clearing it ends the wait.
    bool InputWaitActive = false;

    // Sets InputWaitActive and paints the lamp: red while waiting, dark red otherwise. The
    // lamp's button calls it with false to cancel a wait.
    void SetInputWaitLight(bool wait);
    // The option's menu item: switching it off ends a wait that is under way.
    void SetIOWaitEnabled(bool enabled);
    // Machine reset: a wait under way ends.
    void ClearInputWait() { InputWaitActive = false; }

    // Waits, while the option is on, until `device` has input or the wait is ended; the
    // caller then reads the device whether or not a byte came.
    void WaitForInput(int device);

    // The device a wait is under way for, or -1.
    int WaitingDevice() const { return waitingDevice_; }

    // Whether a byte can still come; null: a user can always type one (the program).
    InputArrival* Arrival = nullptr;

private:
    Machine& m_;
    DeviceLayer& devices_;
    int waitingDevice_ = -1;
};

}  // namespace navo

#pragma once
// The device layer of the 16 device numbers. The port maps and boards reach a device only
// through its four registers here (data, status or control, vector, and one that reads
// FFh); the layer hands each access to the console window of the device's console type or
// serves it as the generic device, and keeps the DeviceRecord whose masks make up the
// status byte and decide the interrupt enables. The layer owns every device's status: it
// composes the status byte and serves control and vector itself; a window moves only the
// data, tells its status changes (SetStatus) and has a say in its ready states. A device
// is ready for input (output) while the request of its receive (transmit) interrupt stub
// is pending.

#include <array>
#include <cstdint>

#include "core/machine.h"
#include "iobus/console_device.h"
#include "iobus/device_record.h"
#include "iobus/device_props_dialog.h"

namespace navo {

// The window that serves a device number, with the console type it was set up for. The
// device layer uses it only while ConsoleTypes still names that type.
struct ConsoleSlot {
    ConsoleDevice* Window = nullptr;  // null: the generic device
    int32_t Type = ConsoleGeneric;
};

// Told of every look the guest takes at a device's input: every port through which a map or
// a board shows that a device has a byte for the guest, and each turn of an input wait. They
// all ask the device through one of the three looks of DeviceLayer (a read of the status
// register, DeviceIsInputReady, DeviceInputArrived), never by the receive request itself.
// A headless run watches them to find a guest that does nothing but wait, and offers its
// input there. It is told as well of a look at a device's output (a status register, a
// board's transmitter-ready test) that finds it busy while the host's side still takes what
// the guest wrote (ConsoleDevice::OutputDrains): a guest polling there waits for the host
// alone, as at a look at input that finds nothing. A look that finds the output ready, or busy
// with nothing behind it, is no look.
// The bit of `stub` in a set of stubs (InputLookWatch::InputLooking): none for no stub.
constexpr uint64_t StubBit(int stub) { return IsValidStub(stub) ? uint64_t{1} << stub : 0; }

class InputLookWatch {
public:
    virtual ~InputLookWatch() = default;
    // Before the look is answered, and after it; `ready`: what the look found. `shown`: the
    // interrupt stubs (bit n: stub n) whose requests the same read shows beside the input, such
    // as a board's "an interrupt is pending", so that what can raise them counts as well.
    virtual void InputLooking(int device, uint64_t shown) = 0;
    virtual void InputLooked(int device, bool ready) = 0;
    // A look that found the output of `device` busy while the host's side takes it; within the
    // read of an input look (a status register shows both, a board's status several devices),
    // after InputLooking.
    virtual void OutputDraining(int device) {}
};

// Takes the turns of a wait that holds the guest's output instruction until the host's side
// takes what it wrote (a network send that its peer has not read yet): only the host's side
// can end such a wait, so a headless run rests there as at an idle look, and once the wait
// has held a while it runs the host's events only after each rest, its other turns costing
// no more than an idle look.
class HeldOutputWatch {
public:
    virtual ~HeldOutputWatch() = default;
    // One turn, in place of WaitTurn, with its answer: false once the wait is to end.
    // `first`: the first turn of this wait.
    virtual bool HeldTurn(int device, bool first) = 0;
};

class DeviceLayer {
public:
    explicit DeviceLayer(Machine& m);
    DeviceLayer(const DeviceLayer&) = delete;
    DeviceLayer& operator=(const DeviceLayer&) = delete;

    std::array<DeviceRecord, kDeviceCount> DeviceTable;
    std::array<int32_t, kDeviceCount> ConsoleTypes{};  // ConsoleTypeCode per device
    std::array<ConsoleSlot, kDeviceCount> Consoles{};   // the window serving each device
    int16_t ActiveConsole = 0;  // the device of the TTY or CRT window activated last

    // Register access for the port maps and boards. Device numbers outside 0 to 15 read
    // as 0, report not ready and ignore writes.
    uint8_t DeviceReadRegister(int device, int reg);
    // A data byte is the caller's own: the window may change it (OutPutByte).
    void DeviceWriteRegister(int device, int reg, uint8_t& value);
    void DeviceWriteRegister(int device, int reg, uint8_t&& value) { DeviceWriteRegister(device, reg, value); }
    // Looks at the device's input and output (InputLookWatch).
    bool DeviceIsInputReady(int device);
    bool DeviceIsOutputReady(int device);
    // A board's "a byte has arrived" (the TUART's and the 16/64FDC's serial status): the
    // request of the receive stub itself, as those boards show it, taken at a look at the
    // device's input, so that its window can bring a byte in first. `shown`: the stubs whose
    // requests the rest of the status shows (InputLookWatch::InputLooking).
    bool DeviceInputArrived(int device, uint64_t shown);
    // A board's "the transmitter can take a byte" (the TUART's serial status): the request of
    // the transmit stub itself, as the board shows it, taken at a look at the device's output.
    bool DeviceTransmitterEmpty(int device);

    // The status operations, for every device with or without a window.
    bool GenericIsInputReady(int device);   // Pending of the receive stub
    bool GenericIsOutputReady(int device);  // Pending of the transmit stub
    uint8_t DeviceStatusByte(int device);
    void DeviceSetStatus(int device, int32_t code);
    void DeviceWriteControl(int device, uint8_t control);
    void DeviceWriteVector(int device, uint8_t vector);
    uint8_t DeviceReadVector(int device);
    void DeviceEnableRxFullInt(int device, bool enable);
    void DeviceEnableTxReadyInt(int device, bool enable);
    void DeviceLoadHook(int device) {}
    bool DeviceIsOnLine(int device);

    // Reads the 16 records from the sections "Console0" to "Console15".
    void LoadConsoleSettings();
    // Opens the I/O properties dialog for one device and takes its values when accepted.
    void ShowDeviceProps(int device);

    // The window that serves a device for its current console type, or null (generic).
    ConsoleDevice* ConsoleWindowOf(int device) const;
    // Records the window of `type` that serves `device` (null: none).
    void AttachConsole(int device, int32_t type, ConsoleDevice* window);
    // Forgets a window that is going away, wherever it is recorded.
    void DetachConsole(ConsoleDevice* window);

    // The views of other parts, attached by the program; null = absent.
    ConsoleWindowFactory* ConsoleWindows = nullptr;  // null: every device is the generic device
    DevicePropsDialog* PropsDialog = nullptr;        // null: no dialog, the values stay
    InputLookWatch* InputLooks = nullptr;            // null: nobody watches the guest's looks
    HeldOutputWatch* HeldOutputs = nullptr;          // null: nobody watches held output

private:
    Machine& m_;
};

}  // namespace navo

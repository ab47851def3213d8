#pragma once
// What a console device window offers the device layer, and how the device layer finds
// the window of a device number. Terminal, printer, spooler, serial-port and network
// windows implement ConsoleDevice (most of them through DeviceConsole); tests and the
// exerciser runner use plain classes.

#include <cstdint>

namespace navo {

class DeviceLayer;

class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;

    // The device number (0 to 15) this window serves; set whenever machine reset or the
    // device assignment window (re)uses the window.
    int DeviceNumber = 0;
    // A window that tells which of its output is the guest's work itself (a headless
    // console: output that moves its screen); for every other window each byte it takes is
    // work (Machine::NoteDeviceWork).
    bool OwnsOutputWork = false;

    // Called by the device layer, which owns the device's status: the record's masks, the
    // interrupt stubs and their requests.
    // The device layer has dropped the receive request before the call; the window raises
    // it again while it has more input.
    virtual uint8_t InputByte() = 0;
    // The device layer has dropped the transmit request before the call; the window raises
    // it again when it can take the next byte. The byte is the port bus's own: a printer
    // or spooler in 7-bit mode clears its bit 7 there, so the I/O watch points see the
    // byte the device took.
    virtual void OutPutByte(uint8_t& value) = 0;
    // The window's say in the ready states: `pending` is the request of the receive
    // (transmit) stub; a window whose readiness depends on more narrows or replaces it.
    virtual bool InputReady(bool pending) { return pending; }
    virtual bool OutputReady(bool pending) { return pending; }
    // Told before the device layer composes the status byte for a read of the status
    // register (a serial port then raises the transmit request once the host line drained).
    virtual void StatusPolled() {}
    // The host's side still takes bytes the guest wrote (a serial port whose host port holds
    // some that have not left): output that is not ready now becomes ready in the host's time.
    virtual bool OutputDrains() { return false; }

    // Offered to the rest of the system.
    virtual bool IsOnLine() = 0;
    // Tells the device layer a status change (a DeviceStatusCode).
    virtual void SetStatus(int32_t code) = 0;

    // Machine reset's set-up of the window (see InitAllConsoles).
    virtual void Show() {}
    // Network port: the TCP connection is established; spooler: its output file or host
    // printer is open; serial port: the host port is open.
    virtual bool HostLineOpen() { return false; }
    // Hands what the guest wrote and the device still holds in a buffer to its host file,
    // so that it is there while the guest waits (and when the program is ended from outside).
    virtual void FlushHostOutput() {}
    // Printer: on line or off line.
    virtual void SetOnLine(bool onLine) {}
};

// A console device that tells its status changes to the device layer for its device
// number; a window adds InputByte and OutPutByte (and the hooks where its kind answers
// differently). Its readers give what the device layer would answer with this window
// serving the device.
class DeviceConsole : public ConsoleDevice {
public:
    explicit DeviceConsole(DeviceLayer& devices) : devices_(devices) {}

    bool IsOnLine() override;
    void SetStatus(int32_t code) override;

    bool IsInputReady();
    bool IsOutputReady();
    uint8_t StatusByte();

protected:
    DeviceLayer& devices_;
};

// Finds or makes the window of a console type for a device number. The Qt side keeps one
// array of windows per kind; until a kind exists it answers null, and the device number
// then behaves as the generic device.
class ConsoleWindowFactory {
public:
    virtual ~ConsoleWindowFactory() = default;
    // The window of `type` (1 to 6) kept for `device`, created when there is none yet;
    // null when no window of that kind can be made.
    virtual ConsoleDevice* ConsoleWindow(int type, int device) = 0;
    // Hides and closes the window of `type` kept for `device`, if any (its closing saves
    // its settings), and forgets it. Kinds whose windows do not exist have none to close.
    virtual void ReleaseConsoleWindow(int type, int device) {}
};

// Run and Continue: the window of the console activated last (ActiveConsole) is shown
// and takes the focus when the device is a TTY or a CRT.
void ShowActiveConsole(DeviceLayer& devices);

}  // namespace navo

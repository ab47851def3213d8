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

    // Called by the device layer.
    virtual bool IsInputReady() = 0;
    virtual bool IsOutputReady() = 0;
    virtual uint8_t StatusByte() = 0;
    // The device layer has dropped the receive request before the call; the window raises
    // it again while it has more input.
    virtual uint8_t InputByte() = 0;
    // The device layer has dropped the transmit request before the call; the window raises
    // it again when it can take the next byte. The byte is the port bus's own: a printer
    // or spooler in 7-bit mode clears its bit 7 there, so the I/O watch points see the
    // byte the device took.
    virtual void OutPutByte(uint8_t& value) = 0;
    virtual void WriteControl(uint8_t control) = 0;
    virtual void WriteVector(uint8_t vector) = 0;
    virtual uint8_t ReadVector() = 0;

    // Offered to the rest of the system.
    virtual bool IsOnLine() = 0;
    virtual void SetStatus(int32_t code) = 0;  // a DeviceStatusCode
    virtual void EnableRxFullInt(bool enable) = 0;
    virtual void EnableTxReadyInt(bool enable) = 0;

    // Machine reset's set-up of the window (see InitAllConsoles).
    virtual void Show() {}
    // Network port: the TCP connection is established; spooler: its output file or host
    // printer is open; serial port: the host port is open.
    virtual bool HostLineOpen() { return false; }
    // Printer: on line or off line.
    virtual void SetOnLine(bool onLine) {}
};

// A console device whose status members are the device layer's generic operations for
// its device number; a window adds InputByte and OutPutByte (and overrides a status
// member where its kind answers differently).
class DeviceConsole : public ConsoleDevice {
public:
    explicit DeviceConsole(DeviceLayer& devices) : devices_(devices) {}

    bool IsInputReady() override;
    bool IsOutputReady() override;
    uint8_t StatusByte() override;
    void WriteControl(uint8_t control) override;
    void WriteVector(uint8_t vector) override;
    uint8_t ReadVector() override;
    bool IsOnLine() override;
    void SetStatus(int32_t code) override;
    void EnableRxFullInt(bool enable) override;
    void EnableTxReadyInt(bool enable) override;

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

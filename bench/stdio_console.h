#pragma once
// A console device on standard input and output, for running guests that talk to a
// device's data and status ports from a shell: every byte the guest writes to the data
// register is printed, and the bytes of standard input are offered to the guest. A status
// read with no byte waiting reads the next byte of standard input (waiting for it); at the
// end of the input the device never has input again.

#include <cstdio>

#include "iobus/console_device.h"

namespace navo {

class StdioConsole : public DeviceConsole {
public:
    StdioConsole(DeviceLayer& devices, std::FILE* in, std::FILE* out) : DeviceConsole(devices), in_(in), out_(out) {}

    bool IsInputReady() override;
    uint8_t InputByte() override;
    void OutPutByte(uint8_t value) override;

private:
    std::FILE* in_;
    std::FILE* out_;
    bool waiting_ = false;  // a byte has been read and not yet taken
    bool atEnd_ = false;
    uint8_t byte_ = 0;      // the waiting byte, or the last one taken
};

// Serves one StdioConsole as the window of one console type and device number.
class StdioConsoleFactory : public ConsoleWindowFactory {
public:
    StdioConsoleFactory(StdioConsole& console, int type, int device)
        : console_(console), type_(type), device_(device) {}
    ConsoleDevice* ConsoleWindow(int type, int device) override {
        return type == type_ && device == device_ ? &console_ : nullptr;
    }

private:
    StdioConsole& console_;
    int type_;
    int device_;
};

}  // namespace navo

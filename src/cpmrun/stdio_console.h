#pragma once
// A console device on standard input and output, for running guests that talk to a
// device's data and status ports from a shell: every byte the guest writes to the data
// register is printed, and the bytes of standard input are offered to the guest.
//
// Input is paced: a byte is offered only while the guest waits for one, that is after
// kWaitPolls status reads with no output (no OUT instruction, when a counter of them is
// given) and no byte taken between them. Then the next byte of standard input is read
// (waiting for it). A guest that prints reads the status at most twice per byte (a break
// test and the output-ready test), so typed-ahead input never reaches it as a break key.
// Once the input has ended and the guest waits again, OnInputEnd is called.

#include <cstdint>
#include <cstdio>
#include <functional>

#include "iobus/console_device.h"

namespace navo {

class StdioConsole : public DeviceConsole {
public:
    static constexpr int kWaitPolls = 4;

    StdioConsole(DeviceLayer& devices, std::FILE* in, std::FILE* out) : DeviceConsole(devices), in_(in), out_(out) {}

    // The machine's count of OUT instructions; any change between two status reads is output.
    void PaceBy(const uint64_t* outputs) { outputs_ = outputs; }
    std::function<void()> OnInputEnd;

    bool InputReady(bool pending) override;
    uint8_t InputByte() override;
    void OutPutByte(uint8_t& value) override;

    // Standard input has ended and every byte of it has been taken.
    bool AtEnd() const { return atEnd_ && !waiting_; }

private:
    bool GuestWaits();

    std::FILE* in_;
    std::FILE* out_;
    const uint64_t* outputs_ = nullptr;
    uint64_t lastOutputs_ = 0;
    int polls_ = 0;         // status reads since the last output or byte taken
    bool waiting_ = false;  // a byte has been read and not yet taken
    bool atEnd_ = false;
    bool endTold_ = false;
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

#pragma once
// A console device on standard input and output, for running guests that talk to a
// device's data and status ports from a shell: every byte the guest writes to the data
// register is printed, and the bytes of standard input are offered to the guest.
//
// Input is paced: a byte is offered only while the guest waits for one, that is after
// kWaitPolls status reads with no output (no OUT instruction, when a counter of them is
// given) and no byte taken between them. A guest that prints reads the status at most
// twice per byte (a break test and the output-ready test), so typed-ahead input never
// reaches it as a break key.
//
// Standard input is never read with a blocking read: it is polled, and read only when it
// has bytes, so a guest that waits for a key while it also serves other devices (a serial
// port, a timer) runs on, and so do the instruction limit and the host's events. Once the
// input has ended and every byte of it is taken (AtEnd), no byte can come any more: the
// host ends a guest's wait for one as it ends any wait nothing can serve (ConsoleWaits).
// A read that fails (EIO of a failing disk, EISDIR of a folder) is no end: no byte comes any
// more either, and the failure is told once through OnFailed with its errno.
// A guest that waits on the console alone for long (kIdlePolls status reads in a row with
// no other port access, IN or OUT, when a counter of them is given) looks at standard input
// once every kIdleStride reads from then on, waiting up to kIdleWaitMs for it, so an idle
// prompt does not take a whole processor.

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "cpmrun/standard_output.h"
#include "iobus/console_device.h"

namespace navo {

class StdioConsole : public DeviceConsole {
public:
    static constexpr int kWaitPolls = 4;
    static constexpr uint32_t kIdlePolls = 1u << 16;
    static constexpr uint32_t kIdleStride = 1024;
    static constexpr int kIdleWaitMs = 1;

    // `in`: the file descriptor of the input (standard input); `out`: the output's writer.
    StdioConsole(DeviceLayer& devices, int in, StandardOutput& out) : DeviceConsole(devices), in_(in), out_(out) {}

    // The machine's counts of OUT instructions and of all port accesses: any change of the
    // first between two status reads is output, any access besides the status read itself
    // is other work of the guest.
    void PaceBy(const uint64_t* outputs, const uint64_t* accesses) {
        outputs_ = outputs;
        accesses_ = accesses;
    }
    bool InputReady(bool pending) override;
    uint8_t InputByte() override;
    void OutPutByte(uint8_t& value) override;

    // A host's wait (no instruction runs meanwhile): waits at most `ms` for input. False,
    // at once, when no input can come any more.
    bool AwaitInput(int ms);

    // Standard input has ended and every byte of it has been taken.
    bool AtEnd() const { return atEnd_ && !waiting_ && head_ == tail_; }

    std::function<void(int error)> OnFailed;

private:
    void CountPoll();
    void Offer();
    // Reads what the input holds, waiting at most `ms` for it.
    void Fill(int ms);

    int in_;
    StandardOutput& out_;
    const uint64_t* outputs_ = nullptr;
    const uint64_t* accesses_ = nullptr;
    uint64_t lastOutputs_ = 0;
    uint64_t lastAccesses_ = 0;
    int polls_ = 0;         // status reads since the last output or byte taken
    uint64_t alone_ = 0;    // status reads in a row with no other port access between them
    bool waiting_ = false;  // a byte has been offered and not yet taken
    bool atEnd_ = false;
    uint8_t byte_ = 0;      // the offered byte, or the last one taken
    std::array<uint8_t, 4096> buffer_{};
    std::size_t head_ = 0, tail_ = 0;  // the bytes read and not yet offered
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

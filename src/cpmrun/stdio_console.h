#pragma once
// A console device on standard input and output, for running guests that talk to a
// device's data and status ports from a shell: every byte the guest writes to the data
// register is printed, and the bytes of standard input are offered to the guest.
//
// Input is paced: a byte is offered only while the guest waits for one, as the run's wait
// detector (ConsoleWaits) finds it: a guest that works between its status reads (a break
// test between steps of a job) is never offered one, so typed-ahead input never reaches it
// as a break key.
//
// Standard input is never read with a blocking read: it is polled, and read only when it
// has bytes, so a guest that waits for a key while it also serves other devices (a serial
// port, a timer) runs on, and so do the instruction limit and the host's events. Once the
// input has ended and every byte of it is taken (AtEnd), no byte can come any more: the
// detector ends a guest's wait for one as it ends any wait nothing can serve. A read that
// fails (EIO of a failing disk, EISDIR of a folder) is no end: no byte comes any more
// either, and the failure is told once through OnFailed with its errno. The detector also
// paces a long wait: standard input is then read on some of the looks only (ReadsInput),
// and the host pauses for it (AwaitInput) between them.

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "cpmrun/console_waits.h"
#include "cpmrun/standard_output.h"
#include "iobus/console_device.h"

namespace navo {

class StdioConsole : public DeviceConsole {
public:
    // `in`: the file descriptor of the input (standard input); `out`: the output's writer.
    StdioConsole(DeviceLayer& devices, int in, StandardOutput& out) : DeviceConsole(devices), in_(in), out_(out) {}

    // The run's wait detector, which says when the guest waits for a byte (null: at every
    // status read).
    void PaceBy(const ConsoleWaits* waits) { waits_ = waits; }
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
    void Offer();
    // Reads what the input holds, without waiting for it.
    void Fill();

    int in_;
    StandardOutput& out_;
    const ConsoleWaits* waits_ = nullptr;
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

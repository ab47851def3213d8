#pragma once
// A console device on standard input and output, for running guests that talk to a
// device's data and status ports from a shell: every byte the guest writes to the data
// register is printed, and the bytes of standard input are offered to the guest.
//
// A byte is offered at a look at the device's input when the run's offering rule says so
// (Offering; InputOffer says when): from a terminal at once, from a script once the guest
// has stopped showing work. The console keeps what that rule asks of its output: how many
// bytes it took (Written) and where they left the cursor (Screen).
//
// Standard input is never read with a blocking read: it is polled, and read only when it
// has bytes, so a guest that waits for a key while it also serves other devices (a serial
// port, a timer) runs on, and so do the instruction limit and the host's events. Once the
// input has ended and every byte of it is taken (AtEnd), no byte can come any more. A read
// that fails (EIO of a failing disk, EISDIR of a folder) is no end: no byte comes any more
// either, and the failure is told once through OnFailed with its errno.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

#include <unistd.h>

#include "cpmrun/screen_position.h"
#include "cpmrun/standard_output.h"
#include "iobus/console_device.h"

namespace navo {

class StdioConsole : public DeviceConsole {
public:
    // `in`: the file descriptor of the input (standard input); `out`: the output's writer.
    StdioConsole(DeviceLayer& devices, int in, StandardOutput& out) : DeviceConsole(devices), in_(in), out_(out) {}

    // Whether a byte may be offered at the look under way; null: at every look.
    std::function<bool()> Offering;

    bool InputReady(bool pending) override;
    uint8_t InputByte() override;
    void OutPutByte(uint8_t& value) override;
    // Output on the same screen from elsewhere (the CP/M call stub's console calls).
    void Print(char ch) {
        screen_.Put(static_cast<uint8_t>(ch));
        out_.Put(ch);
    }

    // A host's wait (no instruction runs meanwhile): waits at most `ms` for input. False,
    // at once, when no input can come any more.
    bool AwaitInput(int ms);

    // Standard input has ended and every byte of it has been taken.
    bool AtEnd() const { return atEnd_ && !waiting_ && head_ == tail_; }
    // Whether a byte can still come: looks for the input's end first when nothing is read.
    bool CanGiveMore();
    // Standard input is a terminal: a person types into it as the guest runs.
    bool FromTerminal() const { return ::isatty(in_) == 1; }

    // The bytes the guest took and wrote, and where they left the cursor.
    uint64_t Taken() const { return taken_; }
    uint64_t Written() const { return written_; }
    const ScreenPosition& Screen() const { return screen_; }

    std::function<void(int error)> OnFailed;

private:
    void Offer();
    // Reads what the input holds, without waiting for it.
    void Fill();

    int in_;
    StandardOutput& out_;
    bool waiting_ = false;  // a byte has been offered and not yet taken
    bool atEnd_ = false;
    uint8_t byte_ = 0;      // the offered byte, or the last one taken
    std::array<uint8_t, 4096> buffer_{};
    std::size_t head_ = 0, tail_ = 0;  // the bytes read and not yet offered
    static constexpr auto kPollGap = std::chrono::microseconds(200);
    std::chrono::steady_clock::time_point nextPoll_{};  // when an empty input is asked again
    uint64_t taken_ = 0;
    uint64_t written_ = 0;
    ScreenPosition screen_;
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

#pragma once
// A console device on standard input and output, for running guests that talk to a
// device's data and status ports from a shell: every byte the guest writes to the data
// register is printed, and the bytes of standard input are offered to the guest.
//
// A byte is offered when the console's offering rule says so (InputOffer says when): from a
// terminal at once, from a script once the guest waits. It is offered at a look at the
// device's input, and, while the device's receive interrupt is on, without a look
// (ArriveByInterrupt), as navo's console window puts a typed key into the device and raises
// its receive request. The console keeps what the rule asks of its own bytes: when it last
// took one, and when its screen last moved; the machine keeps the rest of the guest's work
// (Machine::LastDeviceWork), so its own output is no device work there (OwnsOutputWork). The
// screen has moved when the cursor stands elsewhere than at the last look; it moved when the
// last byte before was written, so a redraw in place is no work.
//
// Standard input is never read with a blocking read: it is polled, and read only when it
// has bytes, so a guest that waits for a key while it also serves other devices (a serial
// port, a timer) runs on, and so do the instruction limit and the host's events. Once the
// input has ended and every byte of it is taken (AtEnd), no byte can come any more. A read
// that fails (EIO of a failing disk, EISDIR of a folder) is no end: no byte comes any more
// either, and the failure is told once through OnFailed with its errno. An input open only
// for writing (nohup puts /dev/null so in place of a terminal) has no bytes: it has ended.
//
// A terminal is read only while the run's process group is its foreground group, as a
// background job leaves its terminal alone: a read from the background would stop the
// program (SIGTTIN) until it is brought back, and, continued by an end signal (timeout's
// SIGTERM and SIGCONT), stop it again. Meanwhile no key reaches the guest, as none could, and
// the input has not ended: the keys come once the run is in the foreground. A terminal that
// is not the program's controlling terminal (under setsid) has no such group of the run's,
// and is never read; one that has hung up is read, to find its end. Once the run ends
// (RunEnded: an end signal came), the input is read no more.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>

#include <unistd.h>

#include "core/machine.h"
#include "cpmrun/input_offer.h"
#include "cpmrun/screen_position.h"
#include "cpmrun/standard_output.h"
#include "iobus/console_device.h"
#include "iobus/input_wait.h"

namespace navo {

class StdioConsole : public DeviceConsole {
public:
    // `in`: the file descriptor of the input (standard input); `out`: the output's writer;
    // `m`: the machine, whose clock and work the offering rule reads; `wait`: its input wait,
    // whose turns are offered a byte at once.
    StdioConsole(const Machine& m, DeviceLayer& devices, const InputWait& wait, int in, StandardOutput& out);

    bool InputReady(bool pending) override;
    uint8_t InputByte() override;
    void OutPutByte(uint8_t& value) override;
    // Output on the same screen from elsewhere (the CP/M call stub's console calls).
    void Print(char ch) { Show(static_cast<uint8_t>(ch)); }

    // While the device's receive interrupt is on and no byte waits in the device: the next
    // byte, when the offering rule lets it, goes into the device with its receive request
    // raised, as a key typed into navo's window does. `waits`: the guest waits. Asked at each
    // yield and rest of the run, and where the guest is found waiting in a loop.
    void ArriveByInterrupt(bool waits);
    // A byte of a script would go into the device by its receive interrupt once the guest
    // waits (never from a terminal, whose keys go in at once).
    bool WantsToArrive();

    // A host's wait (no instruction runs meanwhile): waits at most `ms` for input. False,
    // at once, when no input can come any more.
    bool AwaitInput(int ms);

    // Standard input has ended and every byte of it has been taken.
    bool AtEnd() const { return atEnd_ && !waiting_ && head_ == tail_; }
    // Whether a byte can still come: looks for the input's end first when nothing is read.
    bool CanGiveMore();

    std::function<void(int error)> OnFailed;
    // Whether the run has ended (an end signal came): nothing reads the input from then on.
    std::function<bool()> RunEnded;
    // Called whenever the run is found in the terminal's foreground before the terminal is
    // asked for keys: the program puts its mode on the terminal there, where it is not yet.
    std::function<void()> InForeground;

private:
    // Whether a byte may be offered at a look; `held`: at a turn of an input wait.
    bool MayOffer(bool held);
    // The device's receive interrupt is on: bytes may go in without a look.
    bool ByInterrupt() const;
    // Shows a byte on standard output.
    void Show(uint8_t byte);
    void Offer();
    // Whether the input may be read now: not once the run has ended; a terminal only while
    // the run is in its foreground.
    bool MayRead();
    // Reads what the input holds, without waiting for it.
    void Fill();

    const Machine& m_;
    const InputWait& wait_;
    int in_;
    bool terminal_;
    pid_t group_;  // the run's process group
    StandardOutput& out_;
    InputOffer offer_;
    uint64_t lastTaken_ = 0;   // the machine's clock when the guest last took a byte
    uint64_t lastOutput_ = 0;  // ... and when it last wrote one
    ScreenPosition lookedAt_;  // where the screen stood at the last look
    uint64_t movedAt_ = 0;     // when it last moved, as of the last look
    bool waiting_ = false;  // a byte has been offered and not yet taken
    bool atEnd_ = false;
    uint8_t byte_ = 0;      // the offered byte, or the last one taken
    std::array<uint8_t, 4096> buffer_{};
    std::size_t head_ = 0, tail_ = 0;  // the bytes read and not yet offered
    static constexpr auto kPollGap = std::chrono::microseconds(200);
    std::chrono::steady_clock::time_point nextPoll_{};  // when an empty input is asked again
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

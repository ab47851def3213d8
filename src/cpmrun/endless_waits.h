#pragma once
// Finds a guest that waits for input and can never go on: the one way a headless run ends
// on its own besides the guest's own end and its halts.
//
// The guest looks at a device's input when it reads the device's status register, when a
// board port tests its ready line, and at each turn of an input wait. Looks in a row make a
// span while nothing else happens between them: no look finds a byte, and no port is
// accessed besides the looks themselves and writes that lead nowhere (a generic device's
// data port with nothing behind it, such as a lamp). A byte found, output that reaches a
// device, or any other port access (a disk, a clock, a bank switch) ends the span.
//
// The guest only waits when, within a span, the processor's registers and the memory it
// sees come back to what they were at an earlier look of the span (every turn of an input
// wait does, as nothing runs while it holds its instruction). Then it would look for ever
// unless something from outside changes it. Its wait can never end, and the run ends, when
// moreover
//  - no device of the span can get a byte (Hooks::CanArrive: standard input has ended, a
//    console nobody can type into), and
//  - nothing changes the machine on its own (Hooks::MachineMoves): no timer counts and no
//    interrupt can be taken.
// The host is told once (Ended, with the span's devices), and an input wait under way ends
// as if cancelled.
//
// What it lets through: every guest that does anything between its looks - counts in a
// register or in memory, reads a clock or a modem's status, writes what it shows - goes on
// however long it looks, and so does a guest beside a timer that counts or an interrupt
// source that can fire; such a guest ends at its own end, at the instruction limit or on a
// signal, never after some time. What it stops: a guest that looks, and looks, in the same
// state, at devices nothing can reach (the CCP's prompt after the last line of a script, two
// dead consoles, a lamp written between the looks).
//
// A guest that only waits for a byte that can still come (an open pipe, a terminal, a
// serial port) is idle: the host is told at each look (Idle) and may rest there, so that an
// idle prompt does not take a whole processor. That changes nothing the guest sees but how
// fast its own clock runs against the host's.

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/machine.h"
#include "iobus/device_layer.h"
#include "iobus/input_wait.h"

namespace navo {

class EndlessWaits : public InputLookWatch, public InputArrival {
public:
    // Looks of a span before its states are compared: the short waits of a transfer (a
    // serial port's transmit ready) cost no memory hashes. Only delays an end.
    static constexpr uint32_t kCompareFrom = 64;

    struct Hooks {
        std::function<bool(int)> CanArrive;     // whether a byte can still reach the device
        std::function<bool()> MachineMoves;     // a timer counts or an interrupt can be taken
        std::function<void(uint16_t)> Ended;    // a wait can never end: its devices, one bit each
        std::function<void(uint32_t)> Idle;     // the guest only waits for a byte that can come:
                                                // the number of such looks in a row, from 1
    };

    // `accesses`: the machine's count of port accesses (IN and OUT).
    EndlessWaits(const Machine& m, const uint64_t& accesses, Hooks hooks)
        : m_(m), accesses_(accesses), hooks_(std::move(hooks)) {}

    void InputLooking(int device) override;
    void InputLooked(int device, bool ready) override;
    void WroteNowhere() override { ++quiet_; }
    // False once a wait on `device` has been found never to end.
    bool InputCanArrive(int device) override { return !(over_ && (devices_ & Bit(device)) != 0); }

    // The guest only waits, in the span of its last look.
    bool OnlyWaits() const { return looks_ > 0 && cycled_; }

private:
    static uint16_t Bit(int device) { return device >= 0 && device < 16 ? uint16_t(1u << device) : 0; }

    // The registers that make the processor's state at a look (R, which counts on, aside).
    struct Registers {
        std::array<uint8_t, 17> Bytes{};
        std::array<uint16_t, 4> Words{};
        uint8_t Iff = 0;
        bool operator==(const Registers&) const = default;
    };
    Registers Take() const;
    uint64_t MemoryHash() const;
    // Whether the state has come back to the reference look's; hashes memory only when the
    // registers agree, and ever more rarely while memory differs.
    bool Cycles();
    bool SpanCanArrive() const;

    const Machine& m_;
    const uint64_t& accesses_;
    Hooks hooks_;

    uint64_t lastAccess_ = ~uint64_t{0};  // the access of the last look (none yet)
    int lastDevice_ = -1;
    uint64_t quiet_ = 0;                  // writes that led nowhere since the last look
    uint32_t looks_ = 0;                  // looks in the span; 0: none under way
    uint32_t idle_ = 0;                   // idle looks in a row
    uint16_t devices_ = 0;                // the devices looked at in the span
    bool cycled_ = false;
    bool over_ = false;                   // the span's wait was found never to end

    // The reference look, moved on at the span's looks kCompareFrom, 2 kCompareFrom, 4 ...
    Registers reference_{};
    uint32_t referenceLook_ = 0;
    bool referenceHashed_ = false;
    uint64_t referenceHash_ = 0;
    uint32_t hashSkip_ = 0;   // register matches still to pass by unhashed
    uint32_t hashBackoff_ = 1;
};

}  // namespace navo

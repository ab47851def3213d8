#pragma once
// Finds a guest that waits for input and can never go on: the one way a headless run ends
// on its own besides the guest's own end and its halts.
//
// The guest looks at a device's input when it reads the device's status register, when a
// board port tests its ready line, and at each turn of an input wait. Looks in a row make a
// span while nothing else happens between them: no look finds a byte, and no port is
// accessed besides the looks themselves and accesses that lead nowhere (a port nothing
// serves, read from the open bus or written to; a generic device's data port with nothing
// behind it, such as a lamp). A byte found, output that reaches a device, or any other port
// access (a disk, a clock, a bank switch) ends the span.
//
// The guest only waits when, within a span, the processor's registers and the memory it
// sees come back to what they were at an earlier look of the span (every turn of an input
// wait does, as nothing runs while it holds its instruction). Then it would look for ever
// unless something from outside changes it. What can (Hooks::CanReach) is asked once per span,
// and again only when the span grows or the answer may have changed (Hooks::Epoch):
//  - a byte for a device of the span;
//  - unless the wait holds its instruction: a timer that counts, or an interrupt, where
//    interrupts were on at some instruction of the span: at one of its looks, or turned on
//    between two of them (an EI between the looks of a DI / IN / EI read; the interrupt
//    controller's count of enables tells).
// Where nothing can, the wait can never end, and the run ends: the host is told once (Ended,
// with the span's devices), and an input wait under way ends as if cancelled.
//
// What it lets through: every guest that does anything between its looks - counts in a
// register or in memory, reads a clock or a modem's status, writes what it shows - goes on
// however long it looks, and so does a guest beside a timer that counts or an interrupt
// source that can fire; such a guest ends at its own end, at the instruction limit or on a
// signal, never after some time. What it stops: a guest that looks, and looks, in the same
// state, at devices nothing can reach (the CCP's prompt after the last line of a script, two
// dead consoles, a lamp written between the looks, an input wait beside a timer).
//
// A guest that only waits for what the host's side can still bring (an open pipe, a
// terminal, a serial port, a window timer's tick) is idle: the host is told at each look
// (Idle) and may rest there, so that an idle prompt does not take a whole processor. That
// changes nothing the guest sees but how fast its own clock runs against the host's.

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/machine.h"
#include "cpmrun/reach.h"
#include "iobus/device_layer.h"
#include "iobus/input_wait.h"

namespace navo {

using cpmrun::Reach;

class EndlessWaits : public InputLookWatch, public InputArrival {
public:
    // Looks of a span before its states are compared: the short waits of a transfer (a
    // serial port's transmit ready) cost no memory hashes. Only delays an end.
    static constexpr uint32_t kCompareFrom = 64;

    struct Hooks {
        // What can still reach a wait at the devices (one bit each), whether it holds its
        // instruction, and whether interrupts were on at some instruction of the span.
        std::function<Reach(uint16_t devices, bool held, bool interruptsOn)> CanReach;
        std::function<uint64_t()> Epoch;        // changes whenever a CanReach answer may have
        std::function<void(uint16_t)> Ended;    // a wait can never end: its devices, one bit each
        std::function<void(uint32_t)> Idle;     // the guest only waits for what the host can
                                                // bring: the number of such looks in a row, from 1
    };

    // `accesses`: the machine's count of port accesses (IN and OUT); those that led nowhere
    // are the machine's AccessesLedNowhere.
    EndlessWaits(const Machine& m, const uint64_t& accesses, Hooks hooks)
        : m_(m), accesses_(accesses), hooks_(std::move(hooks)) {}

    void InputLooking(int device) override;
    void InputLooked(int device, bool ready) override;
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
    // The span's Reach, asked again only when what it depends on changed.
    Reach SpanReach();

    const Machine& m_;
    const uint64_t& accesses_;
    Hooks hooks_;

    uint64_t lastAccess_ = ~uint64_t{0};  // the access of the last look (none yet)
    uint64_t lastNowhere_ = 0;            // the accesses that led nowhere, as of the last look
    uint64_t lastEnables_ = 0;            // the interrupt controller's enables, as of the last look
    int lastDevice_ = -1;
    uint32_t looks_ = 0;                  // looks in the span; 0: none under way
    uint32_t idle_ = 0;                   // idle looks in a row
    uint16_t devices_ = 0;                // the devices looked at in the span
    bool cycled_ = false;
    bool held_ = false;                   // the last look was a turn of an input wait
    bool interruptsOn_ = false;           // at some instruction of the span
    bool over_ = false;                   // the span's wait was found never to end

    // The span's Reach and what it was asked with.
    struct Asked {
        uint16_t Devices = 0;
        bool Held = false;
        bool InterruptsOn = false;
        uint64_t Epoch = 0;
        bool operator==(const Asked&) const = default;
    };
    bool answered_ = false;
    Asked asked_{};
    Reach reach_ = Reach::Nothing;

    // The reference look, moved on at the span's looks kCompareFrom, 2 kCompareFrom, 4 ...
    Registers reference_{};
    uint32_t referenceLook_ = 0;
    bool referenceHashed_ = false;
    uint64_t referenceHash_ = 0;
    uint32_t hashSkip_ = 0;   // register matches still to pass by unhashed
    uint32_t hashBackoff_ = 1;
};

}  // namespace navo

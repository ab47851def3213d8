#pragma once
// The one wait detector of a headless run: it tells when the guest does nothing but wait for
// input, and so when typed-ahead input may be offered, when the host may pause for input
// instead of spinning, and when a wait can never end.
//
// The guest looks at a device's input when it reads the device's status register, when a
// board port tests its ready line, and at each turn of an input wait. Looks in a row make a
// span while nothing else happens between them: no look finds a byte, and no port is
// accessed besides the looks themselves and writes that lead nowhere (a generic device's
// data port with nothing behind it, such as a lamp). A byte found or taken, output that
// reaches a device, or any other port access (a disk, a clock) ends the span.
//
// The guest only waits in a span of at least kWaitLooks looks that is
//  - tight: no two looks lie more than kTightGap T-states apart, as in a loop that does
//    nothing but look (with or without a count that bounds it), or
//  - a cycle: the processor's registers and the memory it sees came back to what they were
//    at an earlier look of the span (a wait through BDOS 11, say); such a guest would look
//    for ever, as it makes no progress at all. Every turn of an input wait is a cycle. A
//    tight span is searched for a cycle only from its kCycleLooks-th look on.
// A guest that works between its looks (a break-key check after each step of a job) makes
// neither, and so never waits: typed-ahead input is not offered to it, and it is never
// ended.
//
// A wait ends for good when no device of its span can get a byte any more (CanArrive) and
// either it is a cycle or it has gone on for kEndSeconds of the guest's own machine time:
// a guest that bounds its wait within that time ("press a key or wait") goes on after its
// bound as it would with a keyboard nobody touches. The machine runs faster than real time,
// so kEndSeconds of guest time cost well under a second of the host's. The host is told
// once (Ended, with the span's devices), and an input wait under way ends as if cancelled.
//
// A wait that a byte can still reach (an open pipe, a serial port) is paced: after
// kIdleLooks looks the host pauses up to kIdleWaitMs for input once every kIdleStride looks,
// and standard input is read on those looks only, so an idle prompt does not take a whole
// processor.

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/machine.h"
#include "iobus/device_layer.h"
#include "iobus/input_wait.h"

namespace navo {

class ConsoleWaits : public InputLookWatch, public InputArrival {
public:
    static constexpr uint32_t kWaitLooks = 3;
    static constexpr uint64_t kTightGap = 256;
    static constexpr uint32_t kCycleLooks = 4096;
    static constexpr uint64_t kEndSeconds = 10;
    static constexpr uint32_t kIdleLooks = 1u << 16;
    static constexpr uint32_t kIdleStride = 1024;
    static constexpr int kIdleWaitMs = 1;

    struct Hooks {
        std::function<bool(int)> CanArrive;      // whether a byte can still reach the device
        std::function<void(uint16_t)> Ended;     // a wait ended for good: its devices, one bit each
        std::function<void(int)> Pause;          // the host waits up to the milliseconds for input
    };

    // `accesses`: the machine's count of port accesses (IN and OUT); `tStates`: the machine's
    // time in T-states, read at each look.
    ConsoleWaits(const Machine& m, const uint64_t& accesses, std::function<uint64_t()> tStates, Hooks hooks)
        : m_(m), accesses_(accesses), tStates_(std::move(tStates)), hooks_(std::move(hooks)) {}

    void InputLooking(int device) override;
    void InputLooked(int device, bool ready) override;
    void WroteNowhere() override { ++quiet_; }
    // False once a wait on `device` has been found to end for good.
    bool InputCanArrive(int device) override { return !(over_ && (devices_ & Bit(device)) != 0); }

    // The guest only waits in the span of this look (which includes `device`).
    bool Waiting(int device) const {
        return looks_ >= kWaitLooks && (tight_ || cycled_) && (devices_ & Bit(device)) != 0;
    }
    // The guest waits and this look is one on which standard input is read.
    bool ReadsInput(int device) const {
        return Waiting(device) && (looks_ <= kIdleLooks || looks_ % kIdleStride == 0);
    }
    // The last look was made within the port access under way: an input wait's turns,
    // which this detector paces.
    bool InWaitTurn() const { return lastAccess_ == accesses_; }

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
    // Whether the state has come back to the reference look's; moves the reference as
    // the looks go on (at the span's looks 1, 2, 4, 8 ...), hashing memory only when the
    // registers agree, and ever more rarely while memory differs.
    bool Cycles();
    bool SpanCanArrive() const;

    const Machine& m_;
    const uint64_t& accesses_;
    std::function<uint64_t()> tStates_;
    Hooks hooks_;

    uint64_t lastAccess_ = ~uint64_t{0};  // the access of the last look (none yet)
    uint64_t lastTime_ = 0;               // the T-state count at the last look
    int lastDevice_ = -1;
    uint64_t quiet_ = 0;                  // writes that led nowhere since the last look
    uint64_t spanStart_ = 0;              // the T-state count at the span's first look
    uint32_t looks_ = 0;                  // looks in the span; 0: none under way
    uint16_t devices_ = 0;                // the devices looked at in the span
    bool tight_ = true;
    bool cycled_ = false;
    bool over_ = false;                   // the span's wait was found to end for good

    Registers reference_{};
    uint32_t referenceLook_ = 0;
    bool referenceHashed_ = false;
    uint64_t referenceHash_ = 0;
    uint32_t hashSkip_ = 0;   // register matches still to pass by unhashed
    uint32_t hashBackoff_ = 1;
};

}  // namespace navo

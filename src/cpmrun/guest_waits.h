#pragma once
// How the guest waits, for the two rules of a headless run's console: the offering rule asks
// whether the guest waits (a script's byte goes into a device by its receive interrupt only
// then), and the ending rule ends a wait that nothing can reach. A wait is of one of three
// kinds (Wait::Kind), each found where it shows:
//
//  Looks  at the guest's looks at a device's input: a read of its status register, a board
//         port's ready test, each turn of an input wait; and at a device's output that it finds
//         busy while the host's side still takes what the guest wrote (a serial port whose
//         host port is full: InputLookWatch::OutputDraining), which only the host's side can
//         end, so that a guest polling a busy transmitter rests. Looks in a row make a span while
//         nothing else happens between them: no look finds a byte, and no port is accessed
//         besides the looks themselves and accesses that lead nowhere (a port nothing serves,
//         read from the open bus or written to; a generic device's data port with nothing
//         behind it, such as a lamp). A byte found, output that reaches a device, or any other
//         port access (a disk, a clock, a bank switch) ends the span. The span waits once the
//         machine's state (StateCycle: the registers with R, since nothing shows whether the
//         guest reads R between its looks, and the memory) comes back at one of its looks to
//         what it was at an earlier one - several looks within one access (a status port that
//         shows several devices) see one state - or at once at the turns of an input wait,
//         which hold their instruction (Hooks::HeldFor tells): nothing runs.
//  Halt   the processor stands on a halt: looked at at each yield and between the run's slices.
//  Loop   the guest turns in a loop whose state comes back, with no port access besides looks
//         that find nothing and accesses that lead nowhere: the usual CONIN of an interrupt-
//         driven BIOS, polling the buffer its handler fills (with a delay in its pass too), or
//         DI then JR $. Nothing shows such a loop, so it is looked for between the run's slices,
//         and only where the answer matters: a script's byte waits to go in by interrupt
//         (Hooks::Wanted), or nothing can reach the machine. A try follows the guest
//         instruction by instruction from where it stands and, at each turn (a return to the PC
//         it began at), compares the state with the one it began with (StateCycle: and with
//         some it came to since, for a count that comes round). R is part of that state
//         only once the try has run LD A,R, the one instruction that shows R (a poll that
//         leaves when R reaches a value); elsewhere a loop's state comes back at its first
//         pass. So a try begun in a loop whose pass takes up to kLoopInstructions finds it,
//         however many turns the pass takes (a delay loop within it); one begun while the loop
//         still settles (its first pass writing a flag) may fail, and a later try finds it. A byte
//         found, or any other port access, ends the try at its next turn; kLoopInstructions
//         followed end it too. A try that finds no loop makes the next wait ever more slices
//         (up to kMostSkips); one that finds it starts them over. While the guest can still be
//         reached and no byte waits to go in, nothing is tried.
//
// What can reach a wait (Hooks::CanReach) is asked in this one place and kept while nothing
// it depends on changed: the wait's own terms (Wait: with the stubs its looks showed beside
// the inputs, such as a board's "an interrupt is pending"), a port access that is no look and leads
// somewhere (it may rewire the interrupts or a device), the requests raised, and the host's
// side and the timers (Hooks::Epoch). Where nothing can, the wait can never end, and the run
// ends: a wait at looks, or a halt or loop that waits for a device's receive interrupt, as a
// wait for a byte (Hooks::Ended, with the devices); a halt or loop that waits for no byte, for
// good (Hooks::Stuck). An input wait under way ends as if cancelled.
//
// What it lets through: every guest that does anything between its looks or round its loop -
// counts in a register, in memory or in R it reads, reads a clock or a modem's status, writes
// what it shows - goes on however long it waits, and so does a guest beside a timer that
// counts or an interrupt source that can fire, and a loop whose pass is longer than a try
// follows; such a guest ends at its own end, at the instruction limit or on a signal, never
// after some time. What it stops: a guest that waits, in the same state, for what nothing can
// bring (the CCP's prompt after the last line of a script, two dead consoles, a lamp written
// between the looks, an input wait beside a timer, an interrupt-driven keyboard at its
// input's end, with a delay in its poll too, DI then JR $).
//
// A guest that only waits for what the host's side can still bring (an open pipe, a
// terminal, a serial port, a window timer's tick), at its looks or halted, is idle: the host
// is told (Hooks::Idle at the looks, HaltIdle at the yields) and may rest, so that an idle
// prompt does not take a whole processor. That changes nothing the guest sees but how fast
// its own clock runs against the host's.

#include <cstdint>
#include <functional>
#include <utility>

#include "core/machine.h"
#include "cpmrun/reach.h"
#include "cpmrun/state_cycle.h"
#include "iobus/device_layer.h"
#include "iobus/input_wait.h"

namespace navo {

using cpmrun::Reach;
using cpmrun::Wait;

class GuestWaits : public InputLookWatch, public InputArrival {
public:
    // Looks of a span before its states are compared: the short waits of a transfer (a
    // serial port's transmit ready) cost no memory hashes. Only delays an end.
    static constexpr uint32_t kCompareFrom = 64;
    // The instructions a try follows at most: a loop whose pass takes up to so many is found.
    static constexpr uint32_t kLoopInstructions = 1u << 14;
    // The slices between two tries, at most.
    static constexpr uint32_t kMostSkips = 64;

    struct Hooks {
        std::function<Reach(const Wait&)> CanReach;  // what can still reach the wait
        std::function<uint64_t()> Epoch;             // changes whenever a CanReach answer may have
                                                     // changed other than by a port access
        std::function<int()> HeldFor;                // the device an input wait holds its
                                                     // instruction for, or -1
        std::function<bool()> Halted;                // the processor stands on a halt
        std::function<uint16_t(bool interruptsOn)> ReceiveWaits;  // the devices whose byte would
                                                     // raise an interrupt the processor takes
        std::function<void(uint16_t devices)> Ended;  // a wait for a byte that can never come
        std::function<void(Wait::Kind)> Stuck;        // a halt or loop that waits for nothing
        std::function<void(uint32_t)> Idle;  // idle looks in a row, from 1
        std::function<bool()> Wanted;        // a byte waits to go in by interrupt once the guest waits
        std::function<void()> Found;         // ... and the guest was found waiting in a loop
    };

    // `accesses`: the machine's count of port accesses (IN and OUT); those that led nowhere
    // are the machine's AccessesLedNowhere.
    GuestWaits(const Machine& m, const uint64_t& accesses, Hooks hooks)
        : m_(m), accesses_(accesses), hooks_(std::move(hooks)), spanCycle_(m), loopCycle_(m) {}

    void InputLooking(int device, uint64_t shown) override;
    void InputLooked(int device, bool ready) override;
    void OutputDraining(int device) override;
    // False once a wait on `device` has been found never to end.
    bool InputCanArrive(int device) override { return !(over_ && (devices_ & Bit(device)) != 0); }

    // The guest waits now: halted, or held by an input wait.
    bool Waiting() const;
    // At each yield: whether the processor is halted until what only the host's side can
    // bring (the host may rest); `first`: the first yield of this halt.
    bool HaltIdle(bool& first);
    // Between two slices of the run: ends a halt or a loop that nothing can reach, and looks
    // for a loop where it matters. Returns the passes the next slice may run: `slice`, or 1
    // while a try follows the guest.
    uint64_t BetweenSlices(uint64_t slice);

    // The guest only waits, in the span of its last look.
    bool OnlyWaits() const { return looks_ > 0 && cycled_; }

private:
    static uint16_t Bit(int device) { return device >= 0 && device < 16 ? uint16_t(1u << device) : 0; }

    // A look at `device` (its input, or its output), before what it found is told.
    void Look(int device, uint64_t shown);
    // What the span's wait is, once its state has come back: idle, or never to end.
    void Judge();
    // The port accesses that are no look and led somewhere.
    uint64_t Generation() const { return accesses_ - m_.AccessesLedNowhere - lookAccesses_; }
    // What can reach `w`, asked again only when something it depends on changed.
    Reach ReachOf(const Wait& w);
    // Ends the run at a wait nothing can reach.
    void End(const Wait& w);
    // The wait of a halt, with interrupts as they are.
    Wait HaltWait() const { return {Wait::Kind::Halt, 0, false, m_.Ints.IFF1 != 0}; }
    // Whether the processor stands on a halt; ends the run where nothing can wake it.
    bool AtHalt();
    uint64_t Step(uint64_t slice);
    void StartTry();
    // The instruction about to run is LD A,R.
    bool ReadsRNext() const;
    // Ends a try that found no loop to act on; the next waits longer.
    void FailTry();
    void Found();

    const Machine& m_;
    const uint64_t& accesses_;
    Hooks hooks_;
    uint64_t lookAccesses_ = 0;           // the accesses that were looks

    // The span of looks.
    uint64_t lastAccess_ = ~uint64_t{0};  // the access of the last look (none yet)
    uint64_t lastNowhere_ = 0;            // the accesses that led nowhere, as of the last look
    uint64_t lastEnables_ = 0;            // the interrupt controller's enables, as of the last look
    uint32_t looks_ = 0;                  // looks in the span; 0: none under way
    uint32_t idle_ = 0;                   // idle looks in a row
    uint16_t devices_ = 0;                // the devices looked at in the span
    uint16_t drains_ = 0;                 // ... whose output it found busy, the host taking it
    uint64_t shown_ = 0;                  // the stubs its looks showed besides
    bool cycled_ = false;
    bool held_ = false;                   // the last look was a turn of an input wait
    bool interruptsOn_ = false;           // at some instruction of the span
    bool over_ = false;                   // the span's wait was found never to end
    cpmrun::StateCycle spanCycle_;        // marked at the span's looks kCompareFrom, 2 kCompareFrom, 4 ...
    uint32_t markedLook_ = 0;

    // The halt seen at the last yield.
    struct HaltAt {
        uint16_t PC = 0;
        uint64_t Enables = 0;
        bool operator==(const HaltAt&) const = default;
    };
    bool haltSeen_ = false;
    HaltAt haltAt_{};

    // A try for a loop.
    bool trying_ = false;
    bool tryFound_ = false;         // a look found a byte
    bool tryOn_ = false;            // interrupts on at some turn of it, or turned on since it began
    bool readsR_ = false;           // it ran LD A,R: R is part of the loop's state
    uint16_t tryDevices_ = 0;       // the devices it looked at
    uint16_t tryDrains_ = 0;        // ... whose output it found busy, the host taking it
    uint64_t tryShown_ = 0;         // the stubs its looks showed besides
    uint16_t tryPC_ = 0;            // where it began: a return there is a turn
    uint64_t tryGeneration_ = 0;
    uint64_t tryEnables_ = 0;
    uint32_t followed_ = 0;         // instructions followed
    uint32_t skip_ = 0;             // slices before the next try
    uint32_t backoff_ = 1;          // ... after a try that finds none
    cpmrun::StateCycle loopCycle_;

    // The last answer of what can reach a wait, and what it was asked with.
    struct Asked {
        Wait W;
        uint64_t Epoch = 0;
        uint64_t Generation = 0;
        uint8_t Requests = 0;  // an NMI requested (2), a maskable request that may be taken (1)
        bool operator==(const Asked&) const = default;
    };
    bool answered_ = false;
    Asked asked_{};
    Reach reach_ = Reach::Nothing;
};

}  // namespace navo

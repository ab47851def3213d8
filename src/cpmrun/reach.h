#pragma once
// Where what can still reach a waiting guest can come from, and the waits it is asked for
// (Arrivals answers it, GuestWaits finds the waits and acts on the answer).

#include <cstdint>

namespace navo::cpmrun {

// Ordered: the larger of two answers is what can come at all, and the sooner.
//   Nothing  nothing can: a wait on it never ends
//   Host     only the host's side: a byte of standard input, a console window the user types
//            into, a serial or network line, a window timer's tick, a host port taking what the
//            guest wrote (the host may rest)
//   Clock    the machine on its own: a timer counting T-states, a controller or board that
//            answers what the guest asked of it, a request already raised (runs on at speed)
enum class Reach : uint8_t { Nothing, Host, Clock };

// A wait of the guest, as it was found.
//   Looks  it looks at devices' inputs again and again, its state coming back between looks,
//          or at outputs that the host's side takes (a serial port's busy transmitter)
//   Halt   the processor stands on a halt until an interrupt wakes it
//   Loop   it turns in a loop whose registers (R where it reads it) and memory come back, with
//          no port access besides looks that find nothing and accesses that lead nowhere
struct Wait {
    enum class Kind : uint8_t { Looks, Halt, Loop };
    Kind Of = Kind::Looks;
    uint16_t Devices = 0;       // the devices it looked at, one bit each
    bool Held = false;          // a turn of an input wait: nothing runs, no interrupt is taken
    bool InterruptsOn = false;  // interrupts were on at some instruction of it
    uint64_t Shown = 0;         // the stubs whose requests its looks showed besides, one bit each
    uint16_t Drains = 0;        // the devices whose output it found busy while the host takes it
    bool operator==(const Wait&) const = default;
};

}  // namespace navo::cpmrun

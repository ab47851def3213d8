#pragma once
// What can still reach a guest from outside its program: a byte for a device, an interrupt,
// a timer's tick. A guest that waits for none of them that can come waits for ever.
// Each answer says where it can come from (Reach). Every question reads the interrupt wiring
// once.

#include <cstdint>
#include <functional>

#include "core/machine.h"
#include "cpmrun/reach.h"
#include "iobus/io_system.h"

namespace navo {

class HeadlessPlatform;
class TUART;

namespace cpmrun {

// What the answers are read from.
struct ArrivalParts {
    Machine& M;
    IoSystem& Io;
    TUART* Tuart = nullptr;                     // its sense inputs' wiring; null: no TUART
    const HeadlessPlatform* Host = nullptr;     // its window timers; null: none runs
    // Whether the host itself can still send `device` a byte: standard input until its end,
    // a console window the user types into. Serial and network ports always can.
    std::function<bool(int device)> HostSends;
    // Counts up whenever a HostSends answer may have changed (standard input found its end).
    std::function<uint64_t()> HostState;
};

class Arrivals {
public:
    explicit Arrivals(ArrivalParts parts) : p_(std::move(parts)) {}

    // How a byte can still reach `device`: from its console's host side, or from another
    // interrupt source wired to its receive request (straight or through chained stubs).
    // Bytes a console already holds keep its receive request raised, so a look finds them.
    Reach ByteReach(int device);

    // How the processor can still be interrupted: an NMI requested, or a source that can
    // raise one wired to the NMI; and when `interruptsOn`, an enabled, unmasked stub that is
    // requested, or fed by a source that can still raise it. The front panel's NMI button
    // has no panel to be pressed here.
    Reach InterruptReach(bool interruptsOn);

    // The devices whose bytes would raise an interrupt the processor takes (the NMI; with
    // `interruptsOn`, an enabled, unmasked stub): what a processor halted until such an
    // interrupt waits for. One bit each.
    uint16_t ReceiveWaits(bool interruptsOn);

    // What can reach a wait at `devices` (one bit each): a byte for one of them; unless the
    // wait holds its instruction (`held`: nothing runs, no interrupt is taken, so a timer can
    // reach it only through a device's receive request), also a timer that counts or an
    // interrupt, with `interruptsOn` as at some instruction of the wait, and a request of the
    // stubs its looks showed besides (`shown`, one bit each): raised already, or one that can be.
    Reach WaitReach(uint16_t devices, bool held, bool interruptsOn, uint64_t shown = 0);

    // What can reach a wait as GuestWaits found it: a halt only an interrupt; a wait at looks
    // or a loop as WaitReach says (a loop that looks at nothing: a timer that counts, or an
    // interrupt), and the host's side where it looked at an output the host still takes.
    Reach CanReach(const Wait& w);

    // A value that changes whenever an answer may change without a port access: the host's
    // side (HostState) and which timers run (the timers' count of changes).
    uint64_t Epoch() const;

private:
    struct Wiring;
    Reach HostSide(int device) const;
    Reach TimerReach(int timer) const;
    Reach WiredReach(const Wiring& w, int stub, int exceptRxOf) const;
    Reach ByteReach(const Wiring& w, int device) const;
    Reach InterruptReach(const Wiring& w, bool interruptsOn) const;
    Reach ShownReach(const Wiring& w, uint64_t shown) const;
    Wiring Read() const;

    ArrivalParts p_;
};

}  // namespace cpmrun
}  // namespace navo

#include "cpmrun/arrivals.h"

#include <algorithm>
#include <array>

#include "core/headless_platform.h"
#include "ioconfig/interrupt_targets.h"

namespace navo::cpmrun {

namespace {

using StubSet = std::array<bool, kInterruptStubCount>;

// Whether the processor takes a request of stub `n`: the NMI always; any other stub while
// interrupts are on, enabled, unmasked and not chained into another.
bool Taken(const InterruptController& ic, int n, bool interruptsOn) {
    if (n == 0) return true;
    const InterruptStub& s = ic.InterruptStubs[n];
    return interruptsOn && s.Enabled() && !s.Masked() && !IsChained(s.AckMode());
}

// The stubs whose requests reach `stub`: itself and the chained stubs that pass theirs on.
StubSet Feeders(const InterruptController& ic, int stub) {
    StubSet feeds{};
    feeds[static_cast<std::size_t>(stub)] = true;
    for (bool grew = true; grew;) {
        grew = false;
        for (int n = 1; n < kInterruptStubCount; ++n) {
            const InterruptStub& from = ic.InterruptStubs[n];
            if (!feeds[n] && IsChained(from.AckMode()) && IsValidStub(from.Vector) && feeds[from.Vector])
                feeds[n] = grew = true;
        }
    }
    return feeds;
}

// An interrupt source of the machine and the stub it raises.
struct Source {
    enum class Kind : uint8_t { Receive, Timer, Other } Of;
    int Index;  // the device or the timer
    int Stub;
};

// The controllers' and boards' sources, each device's receive and transmit, each timer.
constexpr std::size_t kSourceCount = 7 + 2 * kDeviceCount + kTsTimerCount;

constexpr uint16_t Bit(int device) { return static_cast<uint16_t>(1u << device); }

}  // namespace

struct Arrivals::Wiring {
    std::array<Source, kSourceCount> Sources{};
};

Arrivals::Wiring Arrivals::Read() const {
    const InterruptWiring w = InterruptTargets{p_.M, p_.Io, p_.Tuart}.ReadWiring();
    Wiring wiring;
    std::size_t n = 0;
    for (const int stub : {int{w.WD}, int{w.Ndi}, int{w.SensA}, int{w.SensB}, int{w.IntelFDC0}, int{w.IntelFDC1},
                           int{p_.Io.Assignments.DSfdc1Interrupt}})
        wiring.Sources[n++] = {Source::Kind::Other, -1, stub};
    for (int d = 0; d < kDeviceCount; ++d) {
        wiring.Sources[n++] = {Source::Kind::Receive, d, w.Rx[static_cast<std::size_t>(d)]};
        wiring.Sources[n++] = {Source::Kind::Other, d, w.Tx[static_cast<std::size_t>(d)]};
    }
    for (int t = 0; t < kTsTimerCount; ++t)
        wiring.Sources[n++] = {Source::Kind::Timer, t, w.Timer[static_cast<std::size_t>(t)]};
    return wiring;
}

// A byte from the device's host side: standard input, a window typed into, a host line.
Reach Arrivals::HostSide(int device) const {
    const DeviceLayer& devices = p_.Io.Devices;
    const ConsoleDevice* server = devices.ConsoleWindowOf(device);
    if (server == nullptr) return Reach::Nothing;  // the generic device: nothing behind it
    const int32_t type = devices.ConsoleTypes[device];
    if (type == ConsoleComPort || type == ConsoleNetPort) return Reach::Host;
    return p_.HostSends && p_.HostSends(device) ? Reach::Host : Reach::Nothing;
}

// A timer that counts T-states ticks on the machine's clock; a window timer in the host's time.
Reach Arrivals::TimerReach(int timer) const {
    const TsTimer& t = p_.M.Timers.TsTimers[static_cast<std::size_t>(timer)];
    if (!t.Enabled) return Reach::Nothing;
    if (!t.UseWindowTimer) return t.Counting ? Reach::Clock : Reach::Nothing;
    return p_.Host != nullptr && p_.Host->WindowTimer(timer).Running ? Reach::Host : Reach::Nothing;
}

// What can raise a request that reaches `stub`, of the sources wired to it straight or
// through chained stubs (but the receive source of device `exceptRxOf`): a device a byte can
// reach from its host side, a timer that runs; every other source answers what the guest
// asked of it (a controller's completion, a transmit request), so it may at any time.
Reach Arrivals::WiredReach(const Wiring& w, int stub, int exceptRxOf) const {
    if (!IsValidStub(stub)) return Reach::Nothing;
    const StubSet feeds = Feeders(p_.M.Ints, stub);
    Reach reach = Reach::Nothing;
    for (const Source& source : w.Sources) {
        if (!IsValidStub(source.Stub) || !feeds[static_cast<std::size_t>(source.Stub)]) continue;
        switch (source.Of) {
            case Source::Kind::Receive:
                if (source.Index != exceptRxOf) reach = std::max(reach, HostSide(source.Index));
                break;
            case Source::Kind::Timer: reach = std::max(reach, TimerReach(source.Index)); break;
            case Source::Kind::Other: reach = Reach::Clock; break;
        }
    }
    return reach;
}

Reach Arrivals::ByteReach(const Wiring& w, int device) const {
    if (device < 0 || device >= kDeviceCount) return Reach::Nothing;
    return std::max(HostSide(device), WiredReach(w, p_.Io.Devices.DeviceTable[device].RxStub, device));
}

Reach Arrivals::InterruptReach(const Wiring& w, bool interruptsOn) const {
    const InterruptController& ic = p_.M.Ints;
    Reach reach = Reach::Nothing;
    for (int n = 0; n < kInterruptStubCount && reach != Reach::Clock; ++n) {
        if (!Taken(ic, n, interruptsOn)) continue;
        reach = ic.InterruptStubs[n].Pending() ? Reach::Clock : std::max(reach, WiredReach(w, n, -1));
    }
    return reach;
}

// What can move what a status port shows of the stubs in `shown`: a request already raised
// (the read that ends the wait shows it), or whatever can raise one.
Reach Arrivals::ShownReach(const Wiring& w, uint64_t shown) const {
    Reach reach = Reach::Nothing;
    for (int n = 0; n < kInterruptStubCount && reach != Reach::Clock; ++n) {
        if (((shown >> n) & 1) == 0) continue;
        reach = p_.M.Ints.InterruptStubs[n].Pending() ? Reach::Clock : std::max(reach, WiredReach(w, n, -1));
    }
    return reach;
}

Reach Arrivals::ByteReach(int device) { return ByteReach(Read(), device); }

uint16_t Arrivals::ReceiveWaits(bool interruptsOn) {
    const Wiring w = Read();
    const InterruptController& ic = p_.M.Ints;
    uint16_t devices = 0;
    for (int n = 0; n < kInterruptStubCount; ++n) {
        if (!Taken(ic, n, interruptsOn)) continue;
        const StubSet feeds = Feeders(ic, n);
        for (const Source& source : w.Sources)
            if (source.Of == Source::Kind::Receive && IsValidStub(source.Stub) && feeds[static_cast<std::size_t>(source.Stub)])
                devices |= Bit(source.Index);
    }
    return devices;
}

Reach Arrivals::InterruptReach(bool interruptsOn) { return InterruptReach(Read(), interruptsOn); }

Reach Arrivals::WaitReach(uint16_t devices, bool held, bool interruptsOn, uint64_t shown) {
    const Wiring w = Read();
    Reach reach = Reach::Nothing;
    for (int d = 0; d < kDeviceCount; ++d)
        if ((devices & Bit(d)) != 0) reach = std::max(reach, ByteReach(w, d));
    if (held) return reach;
    for (int t = 0; t < kTsTimerCount; ++t) reach = std::max(reach, TimerReach(t));
    return std::max({reach, InterruptReach(w, interruptsOn), ShownReach(w, shown)});
}

Reach Arrivals::CanReach(const Wait& w) {
    if (w.Of == Wait::Kind::Halt) return InterruptReach(w.InterruptsOn);
    // An output the host's side still takes becomes ready in the host's time.
    const Reach drained = w.Drains != 0 ? Reach::Host : Reach::Nothing;
    return std::max(drained, WaitReach(w.Devices, w.Held, w.InterruptsOn, w.Shown));
}

uint64_t Arrivals::Epoch() const {
    // Each part changes only by counting up, so their sum changes whenever one does.
    return (p_.HostState ? p_.HostState() : 0) + p_.M.Timers.Changes;
}

}  // namespace navo::cpmrun

#include "cpmrun/console_wiring.h"

#include <chrono>
#include <thread>

#include "cpmrun/arrivals.h"
#include "cpmrun/endless_waits.h"
#include "cpmrun/session.h"

namespace navo::cpmrun {

namespace {

// A guest idle in one stretch (waiting at its looks, or halted) runs at full speed for its
// first kRestAfter, as the short waits of a transfer do; then, after each kRunBetween of
// running, the host rests up to kRestMs: the host's events first (a serial port's bytes),
// then standard input. The guest still runs a fifth of the time, so its count of
// instructions (and --max-instructions) goes on.
constexpr auto kRestAfter = std::chrono::milliseconds(2);
constexpr auto kRunBetween = std::chrono::microseconds(250);
constexpr int kRestMs = 1;

class Rest {
public:
    explicit Rest(Session& s) : s_(s) {}

    // At an idle look or yield; `first`: the first of its stretch. `inYield`: called from a
    // yield, whose events were just dispatched.
    void Idle(bool first, bool inYield) {
        const auto now = std::chrono::steady_clock::now();
        if (first) idleSince_ = rested_ = now;
        if (now - idleSince_ < kRestAfter || now - rested_ < kRunBetween) return;
        if (!inYield) s_.Host.Yield();
        if (!s_.Stdio.AwaitInput(kRestMs)) std::this_thread::sleep_for(std::chrono::milliseconds(kRestMs));
        s_.Stdio.ArriveByInterrupt();  // a key typed meanwhile goes in at once
        rested_ = std::chrono::steady_clock::now();
    }

private:
    Session& s_;
    std::chrono::steady_clock::time_point idleSince_;
    std::chrono::steady_clock::time_point rested_;
};

}  // namespace

void WireConsole(Session& s) {
    Arrivals& arrivals = s.Own<Arrivals>(ArrivalParts{
        .M = s.M,
        .Io = s.Io,
        .Tuart = &s.System.Boards.RealHard.TUARTBoard,
        .Host = &s.Host,
        .HostSends =
            [&s](int device) {
                const ConsoleDevice* server = s.Io.Devices.ConsoleWindowOf(device);
                return (server == &s.Stdio && s.Stdio.CanGiveMore()) || s.TypedInto[static_cast<std::size_t>(device)];
            },
        .HostState = [&s] { return uint64_t{s.Stdio.CanGiveMore() ? 0u : 1u}; },
    });
    Rest& rest = s.Own<Rest>(s);

    EndlessWaits::Hooks hooks;
    hooks.CanReach = [&arrivals](uint16_t devices, bool held, bool interruptsOn) {
        return arrivals.WaitReach(devices, held, interruptsOn);
    };
    hooks.Epoch = [&arrivals] { return arrivals.Epoch(); };
    hooks.Ended = [&s](uint16_t devices) { s.Runner.EndWait(devices); };
    hooks.Idle = [&rest](uint32_t looks) { rest.Idle(looks == 1, false); };
    EndlessWaits& waits = s.Own<EndlessWaits>(s.M, s.Runner.PortAccessCount(), hooks);
    s.Io.Devices.InputLooks = &waits;
    s.Io.Wait.Arrival = &waits;

    // A halt that nothing can wake ends the run: as a wait for a byte where the processor
    // waits for a device's receive interrupt, else as a halt for good.
    s.Runner.WatchHalts([&s, &arrivals] {
        const bool interruptsOn = s.M.Ints.IFF1 != 0;
        if (arrivals.InterruptReach(interruptsOn) != Reach::Nothing) return;
        if (const uint16_t devices = arrivals.ReceiveWaits(interruptsOn); devices != 0) {
            s.Runner.EndWait(devices);
        } else {
            s.Runner.EndHalt();
        }
    });

    // Each yield: a byte for a console that takes its keys by interrupt; a processor halted
    // until an interrupt only the host's side can bring rests as an idle wait does. What can
    // wake the halt is asked again only when the halt, or what the answer depends on, changed.
    struct HaltSeen {
        bool Halted = false;
        uint16_t PC = 0;
        bool InterruptsOn = false;
        uint64_t Enables = 0;
        uint64_t Epoch = 0;
        bool operator==(const HaltSeen&) const = default;
    };
    s.Host.OnHostInput = [&s, &arrivals, &rest, seen = HaltSeen{}, idle = false]() mutable {
        s.Stdio.ArriveByInterrupt();
        const bool halted = s.Runner.Halted();
        const HaltSeen now{halted, s.M.Cpu.RegPC, s.M.Ints.IFF1 != 0, s.M.Ints.Enables,
                           halted ? arrivals.Epoch() : 0};
        const bool first = !(now == seen);
        if (first) {
            seen = now;
            idle = halted && arrivals.InterruptReach(now.InterruptsOn) == Reach::Host;
        }
        if (idle) rest.Idle(first, true);
    };
}

}  // namespace navo::cpmrun

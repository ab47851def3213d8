#include "cpmrun/console_wiring.h"

#include <chrono>
#include <thread>

#include "core/wait_turn.h"
#include "cpmrun/arrivals.h"
#include "cpmrun/guest_waits.h"
#include "cpmrun/session.h"

namespace navo::cpmrun {

namespace {

// A guest idle in one stretch (waiting at its looks, halted, or held in a send its peer does
// not take) runs at full speed for its first kRestAfter, as the short waits of a transfer
// do; then, after each kRunBetween of running, the host rests up to kRestMs: at looks and
// halts the host's events first (a serial port's bytes), then standard input; in a held send
// the whole kRestMs, since no key goes to a guest in its output. The guest still runs a fifth
// of the time, so its count of instructions (and --max-instructions) goes on.
constexpr auto kRestAfter = std::chrono::milliseconds(2);
constexpr auto kRunBetween = std::chrono::microseconds(250);
constexpr int kRestMs = 1;

class Rest : public HeldOutputWatch {
public:
    explicit Rest(Session& s) : s_(s) {}

    // At an idle look or yield; `first`: the first of its stretch. `inYield`: called from a
    // yield, whose events were just dispatched.
    void Idle(bool first, bool inYield) {
        if (!Due(first)) return;
        if (!inYield) s_.Host.Yield();
        if (!s_.Stdio.AwaitInput(kRestMs)) std::this_thread::sleep_for(std::chrono::milliseconds(kRestMs));
        s_.Stdio.ArriveByInterrupt(true);  // a key that came meanwhile goes in: the guest waits
        rested_ = std::chrono::steady_clock::now();
    }

    // A turn of a held send. Its first kRestAfter, and the turn after each rest, run the
    // host's events, in which the socket hands on what the peer took: a send its peer takes
    // at once ends as fast as the events let it. The turns between two rests of a send held
    // longer only count, as an idle look would, so that --max-instructions comes as soon at a
    // held send as at an idle prompt; the peer's reading is still seen within a rest.
    bool HeldTurn(int, bool first) override {
        if (Due(first)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kRestMs));
            rested_ = std::chrono::steady_clock::now();
            return WaitTurn(s_.M);
        }
        if (lastTurn_ - idleSince_ < kRestAfter) return WaitTurn(s_.M);
        return s_.Host.CountWaitTurn() && WaitGoesOn(s_.M);
    }

private:
    // Whether the host rests now; `first` begins the stretch.
    bool Due(bool first) {
        const auto now = std::chrono::steady_clock::now();
        lastTurn_ = now;
        if (first) idleSince_ = rested_ = now;
        return now - idleSince_ >= kRestAfter && now - rested_ >= kRunBetween;
    }

    Session& s_;
    std::chrono::steady_clock::time_point idleSince_;
    std::chrono::steady_clock::time_point rested_;
    std::chrono::steady_clock::time_point lastTurn_;  // of the last Due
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

    GuestWaits::Hooks hooks;
    hooks.CanReach = [&arrivals](const Wait& w) { return arrivals.CanReach(w); };
    hooks.Epoch = [&arrivals] { return arrivals.Epoch(); };
    hooks.HeldFor = [&s] { return s.Io.Wait.WaitingDevice(); };
    hooks.Halted = [&s] { return s.Runner.Halted(); };
    hooks.ReceiveWaits = [&arrivals](bool interruptsOn) { return arrivals.ReceiveWaits(interruptsOn); };
    hooks.Ended = [&s](uint16_t devices) { s.Runner.EndWait(devices); };
    hooks.Stuck = [&s](Wait::Kind kind) { s.Runner.EndHalt(kind == Wait::Kind::Loop); };
    hooks.Idle = [&rest](uint32_t looks) { rest.Idle(looks == 1, false); };
    hooks.Wanted = [&s] { return s.Stdio.WantsToArrive(); };
    hooks.Found = [&s] { s.Stdio.ArriveByInterrupt(true); };
    GuestWaits& waits = s.Own<GuestWaits>(s.M, s.Runner.PortAccessCount(), hooks);
    s.Io.Devices.InputLooks = &waits;
    s.Io.Devices.HeldOutputs = &rest;
    s.Io.Wait.Arrival = &waits;
    s.Runner.WatchBetweenSlices([&waits](uint64_t slice) { return waits.BetweenSlices(slice); });

    // Each yield: a byte for a console that takes its keys by interrupt, where the guest waits
    // (a terminal's key at once); a processor halted until an interrupt only the host's side
    // can bring rests as an idle wait does.
    s.Host.OnHostInput = [&s, &waits, &rest] {
        s.Stdio.ArriveByInterrupt(waits.Waiting());
        bool first = false;
        if (waits.HaltIdle(first)) rest.Idle(first, true);
    };
}

}  // namespace navo::cpmrun

#include "cpmrun/arrivals.h"

#include <algorithm>
#include <array>

#include "cpmrun/session.h"
#include "ioconfig/interrupt_targets.h"

namespace navo::cpmrun {

namespace {

using StubSet = std::array<bool, kInterruptStubCount>;

bool IsChained(const InterruptStub& s) { return s.AckMode == AckChained || s.AckMode == AckChainedEnabled; }

// The stubs whose requests reach `stub`: itself and the chained stubs that pass theirs on.
StubSet Feeders(const InterruptController& ic, int stub) {
    StubSet feeds{};
    feeds[static_cast<std::size_t>(stub)] = true;
    for (bool grew = true; grew;) {
        grew = false;
        for (int n = 1; n < kInterruptStubCount; ++n) {
            const InterruptStub& from = ic.InterruptStubs[n];
            if (!feeds[n] && IsChained(from) && IsValidStub(from.Vector) && feeds[from.Vector]) feeds[n] = grew = true;
        }
    }
    return feeds;
}

// An interrupt source of the machine and the stub it raises.
struct Source {
    enum class Kind { Receive, Timer, Other } Of;
    int Index;  // the device or the timer
    int Stub;
};

// The controllers' and boards' sources, each device's receive and transmit, each timer.
constexpr std::size_t kSourceCount = 7 + 2 * kDeviceCount + kTsTimerCount;
using SourceList = std::array<Source, kSourceCount>;

SourceList Sources(Session& s) {
    const InterruptWiring w = InterruptTargets{s.M, s.Io, &s.System.Boards.RealHard.TUARTBoard}.ReadWiring();
    SourceList sources{};
    std::size_t n = 0;
    for (const int stub : {int{w.WD}, int{w.Ndi}, int{w.SensA}, int{w.SensB}, int{w.IntelFDC0}, int{w.IntelFDC1},
                           int{s.Io.Assignments.DSfdc1Interrupt}})
        sources[n++] = {Source::Kind::Other, -1, stub};
    for (int d = 0; d < kDeviceCount; ++d) {
        sources[n++] = {Source::Kind::Receive, d, w.Rx[static_cast<std::size_t>(d)]};
        sources[n++] = {Source::Kind::Other, d, w.Tx[static_cast<std::size_t>(d)]};
    }
    for (int t = 0; t < kTsTimerCount; ++t) sources[n++] = {Source::Kind::Timer, t, w.Timer[static_cast<std::size_t>(t)]};
    return sources;
}

bool TimerRuns(Session& s, int index) {
    const TsTimer& t = s.M.Timers.TsTimers[static_cast<std::size_t>(index)];
    return t.Enabled && (t.UseWindowTimer ? s.Host.WindowTimer(index).Running : t.Counting);
}

// Whether the source can still raise its request: a device a byte can reach, a timer that
// runs; every other source, which answers what the guest asked of it, may.
bool CanRaise(Session& s, const Source& source) {
    switch (source.Of) {
        case Source::Kind::Receive: return ByteCanArrive(s, source.Index);
        case Source::Kind::Timer: return TimerRuns(s, source.Index);
        case Source::Kind::Other: return true;
    }
    return true;
}

// True when one of `sources` is wired to `stub`, straight or through chained stubs, but the
// receive source of device `exceptRxOf`.
bool WiredTo(const InterruptController& ic, const SourceList& sources, int stub, int exceptRxOf) {
    if (!IsValidStub(stub)) return false;
    const StubSet feeds = Feeders(ic, stub);
    return std::any_of(sources.begin(), sources.end(), [&](const Source& source) {
        const bool excepted = source.Of == Source::Kind::Receive && source.Index == exceptRxOf;
        return !excepted && IsValidStub(source.Stub) && feeds[static_cast<std::size_t>(source.Stub)];
    });
}

}  // namespace

bool SourceWiredTo(Session& s, int stub, int exceptRxOf) {
    return IsValidStub(stub) && WiredTo(s.M.Ints, Sources(s), stub, exceptRxOf);
}

bool ByteCanArrive(Session& s, int device) {
    if (device < 0 || device >= kDeviceCount) return false;
    const ConsoleDevice* server = s.Io.Devices.ConsoleWindowOf(device);
    if (server == &s.Stdio) {
        if (s.Stdio.CanGiveMore()) return true;
    } else if (server != nullptr) {
        const int32_t type = s.Io.Devices.ConsoleTypes[device];
        if (type == ConsoleComPort || type == ConsoleNetPort) return true;
        if (s.TypedInto[static_cast<std::size_t>(device)]) return true;
    }
    return SourceWiredTo(s, s.Io.Devices.DeviceTable[device].RxStub, device);
}

bool TimerRuns(Session& s) {
    for (int t = 0; t < kTsTimerCount; ++t)
        if (TimerRuns(s, t)) return true;
    return false;
}

bool InterruptCanCome(Session& s) {
    const InterruptController& ic = s.M.Ints;
    if (ic.InterruptStubs[0].Pending) return true;
    const SourceList sources = Sources(s);
    if (WiredTo(ic, sources, 0, -1)) return true;
    if (ic.IFF1 == 0) return false;
    for (int n = 1; n < kInterruptStubCount; ++n) {
        const InterruptStub& stub = ic.InterruptStubs[n];
        if (!stub.Enabled || stub.Masked || IsChained(stub)) continue;
        if (stub.Pending) return true;
        const StubSet feeds = Feeders(ic, n);
        for (const Source& source : sources)
            if (IsValidStub(source.Stub) && feeds[static_cast<std::size_t>(source.Stub)] && CanRaise(s, source))
                return true;
    }
    return false;
}

}  // namespace navo::cpmrun

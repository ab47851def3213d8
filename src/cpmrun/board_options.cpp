// The boards' options: which device standard input and output serve. The D80IDE-compatible
// and real-hardware maps, the TUART and the floating-point unit are the machine's (always
// there). The run watches the guest's looks at its inputs with two rules of their own: when
// standard input's next byte is offered (InputOffer), and when a wait can never end
// (EndlessWaits), which ends the run, and an input wait under way as if the user had
// cancelled it.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cpmrun/arrivals.h"
#include "cpmrun/endless_waits.h"
#include "cpmrun/input_offer.h"
#include "cpmrun/options.h"
#include "cpmrun/session.h"

namespace navo::cpmrun {

namespace {

// The line that tells a wait that can never end, naming its devices ("device 3", "devices
// 0 and 3"), and standard input's end when it is one of them.
std::string WaitEndLine(Session& s, uint16_t devices) {
    std::vector<int> named;
    bool input = false;
    for (int d = 0; d < kDeviceCount; ++d) {
        if ((devices & (1u << d)) == 0) continue;
        named.push_back(d);
        if (s.Io.Devices.ConsoleWindowOf(d) == &s.Stdio) input = true;
    }
    std::string list;
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (i > 0) list += i + 1 == named.size() ? " and " : ", ";
        list += std::to_string(named[i]);
    }
    return std::string("the guest waits for a byte on ") + (named.size() == 1 ? "device " : "devices ") + list +
           ", which nothing can send" + (input ? " (standard input has ended)" : "") + ": the run ended";
}

// An idle wait (the guest only waits for a byte that can still come) runs at full speed for
// its first kRestAfter, as the short waits of a transfer do; then, after each kRunBetween of
// running, it rests up to kRestMs: the host's events first (a serial port's bytes), then
// standard input. The guest still runs a fifth of the time, so its count of instructions (and
// --max-instructions) goes on.
constexpr auto kRestAfter = std::chrono::milliseconds(2);
constexpr auto kRunBetween = std::chrono::microseconds(250);
constexpr int kRestMs = 1;

struct Rest {
    std::chrono::steady_clock::time_point IdleSince;
    std::chrono::steady_clock::time_point Rested;
};

}  // namespace

void AddBoardOptions(OptionTable& table, Session& session) {
    session.AttachSteps.push_back([](Session& s) {
        InputOffer& offer = s.Own<InputOffer>(s.Stdio.FromTerminal());
        s.Stdio.Offering = [&s, &offer] {
            // A byte taken counts as work: the next waits until what it started has shown.
            const uint64_t work = s.M.DeviceWork - s.Stdio.Written() + s.Stdio.Taken();
            return offer.Offers(s.Runner.TStatesNow(), work, s.Stdio.Screen(), s.Io.Wait.WaitingDevice() == s.StdioDevice);
        };

        Rest& rest = s.Own<Rest>();
        EndlessWaits::Hooks hooks;
        hooks.CanArrive = [&s](int device) { return ByteCanArrive(s, device); };
        hooks.MachineMoves = [&s] { return TimerRuns(s) || InterruptCanCome(s); };
        hooks.Ended = [&s](uint16_t devices) {
            if (s.Outcome.RunEnds()) return;  // ended already, for a reason told (an input that failed)
            std::fprintf(stderr, "navo-cpmrun: %s\n", WaitEndLine(s, devices).c_str());
            s.Runner.Finish();
        };
        hooks.Idle = [&s, &rest](uint32_t looks) {
            const auto now = std::chrono::steady_clock::now();
            if (looks == 1) rest.IdleSince = rest.Rested = now;
            if (now - rest.IdleSince < kRestAfter || now - rest.Rested < kRunBetween) return;
            s.Host.Yield();
            if (!s.Stdio.AwaitInput(kRestMs)) std::this_thread::sleep_for(std::chrono::milliseconds(kRestMs));
            rest.Rested = std::chrono::steady_clock::now();
        };
        EndlessWaits& waits = s.Own<EndlessWaits>(s.M, s.Runner.PortAccessCount(), hooks);
        s.Io.Devices.InputLooks = &waits;
        s.Io.Wait.Arrival = &waits;
        return true;
    });
    table.Add({"--console-device", "N", kNoFile,
               "the device (0 to 15) standard input and output serve, set before initialisation (default 0)",
               [](Session& s, const std::vector<std::string>& a) {
                   uint64_t device = 0;
                   if (!ParseUnsigned(a[0], kDeviceCount - 1, device)) return std::string("a device number 0 to 15");
                   const auto& owners = s.DeviceOwners;
                   if (std::find(owners.begin(), owners.end(), "--console-device") != owners.end())
                       return std::string("given twice");
                   s.StdioDevice = static_cast<int>(device);
                   return ClaimDevice(s, s.StdioDevice, "--console-device");
               }});
}

}  // namespace navo::cpmrun

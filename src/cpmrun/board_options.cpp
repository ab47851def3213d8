// The boards' options: which device standard input and output serve. The D80IDE-compatible
// and real-hardware maps, the TUART and the floating-point unit are the machine's (always
// there). The run's one wait detector (ConsoleWaits) watches the guest's looks at its
// inputs: a guest that does nothing but wait for a byte nothing can send ends the run, and an
// input wait for such a byte ends as if the user had cancelled it.

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include <cstdio>

#include "cpmrun/console_waits.h"
#include "cpmrun/interrupt_sources.h"
#include "cpmrun/options.h"
#include "cpmrun/session.h"

namespace navo::cpmrun {

namespace {

// Whether a byte can still reach `device`: from standard input until it has ended, from a
// console window the user types into, from a serial or network port's host line, or from
// another interrupt source wired to the device's receive request. Bytes a console already
// holds (a paste, a CRT's report) keep its receive request raised, so the guest's look
// finds them; a printer or spooler gives only what its input option says, at once.
bool InputCanArrive(Session& s, int device) {
    if (device < 0 || device >= kDeviceCount) return false;
    const ConsoleDevice* server = s.Io.Devices.ConsoleWindowOf(device);
    if (server == &s.Stdio) {
        if (!s.Stdio.AtEnd()) return true;
    } else if (server != nullptr) {
        const int32_t type = s.Io.Devices.ConsoleTypes[device];
        if (type == ConsoleComPort || type == ConsoleNetPort) return true;
        if (s.TypedInto[static_cast<std::size_t>(device)]) return true;
    }
    return SourceWiredTo(s, s.Io.Devices.DeviceTable[device].RxStub, device);
}

// The line that tells a wait that ended for good, naming its devices ("device 3", "devices
// 0 and 3"); empty when the only device is standard input's, which has ended.
std::string WaitEndLine(Session& s, uint16_t devices) {
    std::vector<int> named;
    bool others = false;
    for (int d = 0; d < kDeviceCount; ++d) {
        if ((devices & (1u << d)) == 0) continue;
        named.push_back(d);
        if (s.Io.Devices.ConsoleWindowOf(d) != &s.Stdio) others = true;
    }
    if (!others) return {};
    std::string list;
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (i > 0) list += i + 1 == named.size() ? " and " : ", ";
        list += std::to_string(named[i]);
    }
    return std::string("the guest waits for a byte on ") + (named.size() == 1 ? "device " : "devices ") + list +
           ", which nothing can send: the run ended";
}

}  // namespace

void AddBoardOptions(OptionTable& table, Session& session) {
    session.AttachSteps.push_back([](Session& s) {
        ConsoleWaits::Hooks hooks;
        hooks.CanArrive = [&s](int device) { return InputCanArrive(s, device); };
        hooks.Ended = [&s](uint16_t devices) {
            // Standard input that has ended is the usual end of a piped run: no word.
            const std::string line = WaitEndLine(s, devices);
            if (!line.empty()) std::fprintf(stderr, "navo-cpmrun: %s\n", line.c_str());
            s.Runner.Finish();
        };
        // A pause first yields, so the devices the guest waits on move their bytes (a serial
        // port's output leaves, its input comes), then waits for standard input or sleeps.
        hooks.Pause = [&s](int ms) {
            s.Host.Yield();
            if (!s.Stdio.AwaitInput(ms)) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        };
        ConsoleWaits& waits =
            s.Own<ConsoleWaits>(s.M, s.Runner.PortAccessCount(), [&s] { return s.Runner.TStatesNow(); }, hooks);
        s.Io.Devices.InputLooks = &waits;
        s.Io.Wait.Arrival = &waits;
        s.Stdio.PaceBy(&waits);
        // Without windows the turns of an input wait are paced as looks are; other waits, and
        // every wait of a run whose windows take events, wait for input.
        s.Host.OnWait = [&s, &waits](int ms) {
            return (waits.InWaitTurn() && !s.Runner.HasWindows()) || s.Stdio.AwaitInput(ms);
        };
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

// The boards' options: which device standard input and output serve. The D80IDE-compatible
// and real-hardware maps, the TUART and the floating-point unit are the machine's (always
// there). A guest that waits for a byte nothing can send ends the run; an input wait for
// such a byte ends as if the user had cancelled it.

#include <algorithm>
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

}  // namespace

void AddBoardOptions(OptionTable& table, Session& session) {
    session.AttachSteps.push_back([](Session& s) {
        ConsoleWaits& waits = s.Own<ConsoleWaits>(
            s.Runner.PortAccessCount(), [&s](int device) { return InputCanArrive(s, device); },
            [&s](int device) {
                // Standard input that has ended is the usual end of a piped run: no word.
                if (s.Io.Devices.ConsoleWindowOf(device) != &s.Stdio)
                    std::fprintf(stderr, "navo-cpmrun: the guest waits for a byte on device %d, which nothing can send: "
                                         "the run ended\n", device);
                s.Runner.Finish();
            });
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

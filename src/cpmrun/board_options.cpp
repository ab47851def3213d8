// The boards' options: which device standard input and output serve. The D80IDE-compatible
// and real-hardware maps, the TUART and the floating-point unit are the machine's (always
// there); the console's rules are wired by the run itself (console_wiring.h).

#include <algorithm>
#include <string>
#include <vector>

#include "cpmrun/options.h"
#include "cpmrun/session.h"

namespace navo::cpmrun {

void AddBoardOptions(OptionTable& table, Session&) {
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

// The boards' options: which device standard input and output serve. The D80IDE-compatible
// and real-hardware maps, the TUART and the floating-point unit are the machine's (always
// there); an input that waits for a byte nothing can send ends as if the user had
// cancelled it.

#include <algorithm>

#include "cpmrun/options.h"
#include "cpmrun/session.h"

namespace navo::cpmrun {

namespace {

// Standard input's device gets bytes until standard input ends; with windows shown, a
// device whose console window the user can type into gets them too.
class ConsoleArrival : public InputArrival {
public:
    explicit ConsoleArrival(Session& s) : s_(s) {}
    bool InputCanArrive(int device) override {
        if (device == s_.StdioDevice) return !s_.Stdio.AtEnd();
        return s_.Runner.HasWindows() && s_.Io.Devices.ConsoleWindowOf(device) != nullptr;
    }

private:
    Session& s_;
};

}  // namespace

void AddBoardOptions(OptionTable& table, Session& session) {
    session.AttachSteps.push_back([](Session& s) {
        s.Io.Wait.Arrival = &s.Own<ConsoleArrival>(s);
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

#pragma once
// What a device tells its host when the host side of it fails: a file that can no longer be
// written or read, a port closed by an error, a printer job refused, a disk image write
// refused. The device has shown its own message and set its own state first; the host decides
// what the failure means for the run as a whole (Platform::DeviceFailed). navo, with a user to
// act, does nothing more; navo-cpmrun ends with an exit code that says so, and ends the run at
// once when the device takes no more, since a guest would wait for it for ever.

#include <string>

namespace navo {

enum class FailedWay { Output, Input };

struct DeviceFailure {
    FailedWay Way = FailedWay::Output;
    std::string Device;        // names the device in a sentence: "the spooler of device 3"
    bool TakesNoMore = false;  // the device stopped until a user acts on it
};

}  // namespace navo

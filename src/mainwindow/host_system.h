// The start-up check of the operating system: the host's system name and release (uname)
// described for the message, and whether the program supports that system.
#pragma once

#include <optional>
#include <string>

namespace navo {

class Platform;

struct HostSystemName {
    std::string SysName;  // "Linux"
    std::string Release;  // "6.1.0-18-amd64"
};

// The running host's; none when uname fails.
std::optional<HostSystemName> ReadHostSystemName();

// "Linux, ver. 6.1.0" or "Unknown" when the name could not be read.
std::string DescribeHostSystem(const std::optional<HostSystemName>& host);

// True for every system the program is built for, and for a host whose name cannot be
// read; otherwise the "Operating System" box, after which the program must end at once.
bool CheckHostSystem(Platform& host, const std::optional<HostSystemName>& system);

}  // namespace navo

#include "mainwindow/host_system.h"

#include <sys/utsname.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "core/platform.h"
#include "mainwindow/main_texts.h"

namespace navo {

namespace {

// The systems the program is built and tested for.
constexpr std::array<std::string_view, 1> kSupportedSystems = {"Linux"};

}  // namespace

std::optional<HostSystemName> ReadHostSystemName() {
    utsname name{};
    if (uname(&name) != 0) return std::nullopt;
    return HostSystemName{name.sysname, name.release};
}

std::string DescribeHostSystem(const std::optional<HostSystemName>& host) {
    if (!host || host->SysName.empty()) return texts::kUnknownSystem;
    return host->SysName + texts::kSystemVersion + host->Release;
}

bool CheckHostSystem(Platform& host, const std::optional<HostSystemName>& system) {
    if (!system || system->SysName.empty() ||
        std::find(kSupportedSystems.begin(), kSupportedSystems.end(), system->SysName) != kSupportedSystems.end())
        return true;
    host.MessageBox(texts::kThisSystemIs + DescribeHostSystem(system) + "\r\n" + texts::kSystemRequirement,
                    texts::kOperatingSystemTitle);
    return false;
}

}  // namespace navo

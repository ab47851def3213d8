// The main window's caption: the profile (or "Emulator"), " - " and the status.
#pragma once

#include <string>
#include <string_view>

namespace navo {

// "TEST - Running" with the profile TEST; "Emulator - Running" without a profile.
std::string WindowCaption(std::string_view profileName, std::string_view status);

}  // namespace navo

#pragma once
// The extension test of the definition-file commands: the last characters of the chosen
// name, without regard to case, must be the kind's extension; otherwise the "Refuse" box.

#include <string>
#include <string_view>

#include "core/platform.h"

namespace navo {

// True when `path` ends in `extension` (".pio", with its dot) in any case.
bool HasExtension(std::string_view path, std::string_view extension);
// HasExtension, else the "Refuse" box naming the path and `mustBe` ("Must be .PIO").
bool CheckExtensionOrRefuse(Platform& host, const std::string& path, std::string_view extension,
                            std::string_view mustBe);

}  // namespace navo

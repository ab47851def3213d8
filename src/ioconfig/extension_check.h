#pragma once
// The extension test of the definition-file commands: the last characters of the chosen
// name, without regard to case, must be the kind's extension; otherwise the "Refuse" box.

#include <string>

#include "core/platform.h"
#include "core/util/file_endings.h"
#include "ioconfig/ioconfig_texts.h"

namespace navo {

inline constexpr FileEndings kPioFileEndings{{".pio"}, iotexts::kMustBePio};
inline constexpr FileEndings kIdaFileEndings{{".ida"}, iotexts::kMustBeIda};
inline constexpr FileEndings kIrsFileEndings{{".irs"}, iotexts::kMustBeIrs};

// True when `path` has one of the endings, else the "Refuse" box naming the path and the
// endings' words ("Must be .PIO").
bool CheckExtensionOrRefuse(Platform& host, const std::string& path, const FileEndings& endings);

}  // namespace navo

#pragma once
// The endings of the names of the definition files: I/O properties, interrupt device
// assignments and interrupt reset settings. The commands that read or write them refuse
// other names (CheckExtensionOrRefuse).

#include "core/extension_check.h"
#include "core/file_kinds.h"

namespace navo {

inline constexpr FileEndings kPioFileEndings = KindEndings({"PIO"});
inline constexpr FileEndings kIdaFileEndings = KindEndings({"IDA"});
inline constexpr FileEndings kIrsFileEndings = KindEndings({"IRS"});

}  // namespace navo

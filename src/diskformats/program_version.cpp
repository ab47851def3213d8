/*
 * Joins three NAVO_VERSION numbers with dots: 1, 4 and 2 give 1.4.2.
 */
#include "diskformats/program_version.h"

namespace navo {

std::string ProgramVersionText() {
    return std::to_string(NAVO_VERSION_MAJOR) + "." + std::to_string(NAVO_VERSION_MINOR) + "." +
           std::to_string(NAVO_VERSION_PATCH);
}

}  // namespace navo

/*
 * Joins an operation, its path and the cause into one sentence.
 */
#include "core/host/file_error.h"

#include <system_error>

namespace navo {

std::string FileErrorDescription(const std::string& what, const std::string& path, int err, const char* cause) {
    std::string text = what + " \"" + path + "\"";
    // A given cause wins over a nonzero err, even when empty.
    if (cause != nullptr) text += std::string(": ") + cause;
    else if (err != 0) text += ": " + std::generic_category().message(err);
    return text + ".";
}

}  // namespace navo

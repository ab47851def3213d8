// A failed file operation in words, as every message of the program names one.
#pragma once

#include <string>

namespace navo {

// What, the path in quotes and the host's cause: Cannot open the file "/x/a.prn": No such
// file or directory. (err 0: no cause). `cause`, where given, stands for the host's text.
std::string FileErrorDescription(const std::string& what, const std::string& path, int err,
                                 const char* cause = nullptr);

}  // namespace navo

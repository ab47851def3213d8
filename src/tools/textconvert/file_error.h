#pragma once

#include <string>
#include <system_error>

namespace perin {

// A failure of the host's file layer: its number, the operation that raised
// it and the host's description.
struct FileError {
    int Number = 0;
    std::string Source;
    std::string Description;

    static FileError FromErrno(int number, std::string source);
    static FileError FromCode(const std::error_code& code, std::string source);
};

}  // namespace perin

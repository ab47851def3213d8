/*
 * Builds failure records from an errno value or an error code, with the host's text as the
 * description.
 */
#include "file_error.h"

#include <cstring>
#include <utility>

namespace perin {

FileError FileError::FromErrno(int number, std::string source)
{
    return FileError{number, std::move(source), std::strerror(number)};
}

FileError FileError::FromCode(const std::error_code& code, std::string source)
{
    return FileError{code.value(), std::move(source), code.message()};
}

}  // namespace perin

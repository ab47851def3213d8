#include "input_file.h"

#include <cerrno>

namespace perin {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

InputFile::~InputFile() { Close(); }

bool InputFile::Open(const std::filesystem::path& name, FileError& error)
{
    Close();
    errno = 0;
    file_ = std::fopen(name.c_str(), "rb");
    if (!file_) {
        error = FileError::FromErrno(errno, "open");
        return false;
    }
    std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
    return true;
}

int InputFile::ReadByte()
{
    errno = 0;
    const int c = std::getc(file_);
    if (c != EOF)
        return c;
    if (std::ferror(file_)) {
        error_ = FileError::FromErrno(errno, "read");
        return kFailed;
    }
    return kEnd;
}

void InputFile::Close()
{
    // Nothing was written, so a failing close loses nothing.
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

}  // namespace perin

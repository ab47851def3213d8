#include "input_file.h"

#include "core/host/input_opening.h"

#include <unistd.h>

#include <cerrno>

namespace perin {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

InputFile::~InputFile() { Close(); }

bool InputFile::Open(const std::filesystem::path& name, FileError& error)
{
    Close();
    // Opened without waiting, and only a regular file: a pipe or a device would hold the
    // window in its opening or in a read that never ends.
    const navo::OpenedInput in = navo::OpenForReading(name.string(), navo::InputKinds::Regular);
    if (in.Fd >= 0)
        file_ = ::fdopen(in.Fd, "rb");
    if (!file_) {
        error = in.Fd < 0 ? FileError{in.Error, "open", in.Cause} : FileError::FromErrno(errno, "open");
        if (in.Fd >= 0)
            ::close(in.Fd);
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

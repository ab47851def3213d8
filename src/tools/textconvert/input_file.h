#pragma once

#include "file_error.h"

#include <cstdio>
#include <filesystem>

namespace perin {

// A file read one byte at a time through the C library's buffer.
class InputFile {
public:
    static constexpr int kEnd = -1;
    static constexpr int kFailed = -2;

    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    bool Open(const std::filesystem::path& name, FileError& error);
    // The next byte (0..255), kEnd at the end of the file, or kFailed after
    // a read error (see Error()).
    int ReadByte();
    const FileError& Error() const { return error_; }
    void Close();

private:
    std::FILE* file_ = nullptr;
    FileError error_;
};

}  // namespace perin

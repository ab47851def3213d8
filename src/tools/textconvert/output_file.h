#pragma once

#include "file_error.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace perin {

// The converted file, written one byte at a time.
//
// A new or regular file is written to a temporary file beside it and renamed
// over it by Commit, so a failed conversion leaves an existing file as it
// was; a replaced file keeps its permissions. An existing file that is not a
// regular file (a device, a pipe) is written in place. Symbolic links are
// followed: the file they lead to is replaced, or created when it does not
// exist yet.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    bool Open(const std::filesystem::path& name, FileError& error);
    bool WriteByte(std::uint8_t byte);
    // Flushes and closes the file and puts it in place; any failure of the
    // write reaching the disk is reported here.
    bool Commit();
    // Closes the file and removes the temporary file, if any.
    void Discard();
    const FileError& Error() const { return error_; }

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty when writing in place
    FileError error_;
};

}  // namespace perin

#pragma once

#include "file_error.h"

#include <cstdint>
#include <filesystem>

#include "core/host/replacing_file.h"

namespace perin {

// The converted file, written one byte at a time through the program's one
// file replacer (core/host/replacing_file.h): a failed conversion leaves an
// existing file as it was, a replaced file keeps its permissions, a symbolic
// link leads to the file that is replaced, and a device or pipe is written in
// place.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool Open(const std::filesystem::path& name, FileError& error);
    bool WriteByte(std::uint8_t byte);
    // Writes the file out, flushes it to the disk and puts it in place; any
    // failure of the write reaching the disk is reported here.
    bool Commit();
    // Removes the temporary file, if any.
    void Discard() { file_.Discard(); }
    const FileError& Error() const { return error_; }

private:
    bool Failed();

    navo::ReplacingFile file_;
    FileError error_;
};

}  // namespace perin

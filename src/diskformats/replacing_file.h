#pragma once
// A file written under a temporary name beside its target and put in place of the target
// only when complete. Until Commit the target, old or absent, is untouched; Discard (or
// the destructor) removes the temporary file and nothing else.
//
//   ReplacingFile out;
//   if (!out.Create(path) || !out.Write(bytes) || !out.Commit()) report(out.Error());

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "disks/image_file.h"

namespace navo {

class ReplacingFile {
public:
    // source names the operation in the failure reports.
    explicit ReplacingFile(std::string_view source) : source_(source) {}
    ~ReplacingFile() { Discard(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool Create(const std::string& path);
    bool Write(std::span<const uint8_t> bytes);
    // Closes the temporary file and renames it over the target.
    bool Commit();
    void Discard();

    const HostError& Error() const { return error_; }
    const std::string& TempPath() const { return tempPath_; }
    int64_t BytesWritten() const { return written_; }

private:
    bool Fail(int number, const std::string& what);

    std::string source_;
    std::string path_, tempPath_;
    int fd_ = -1;
    int64_t written_ = 0;
    HostError error_;
};

}  // namespace navo

// One printer document on its way to the host printer. Its bytes go to a temporary file
// in the host's temporary folder, 64 KiB at a time, so a long job holds no more memory
// than that; the printer command is handed the file, which is removed afterwards.
//
//   SpoolJobFile job;
//   if (job.Create(error)) { job.Put(b, error); ...; job.Finish(error); print(job.Path()); }
//   job.Remove();
#pragma once

#include <cstdint>
#include <string>

#include "core/host/buffered_writer.h"

namespace navo {

class SpoolJobFile {
public:
    SpoolJobFile() = default;
    ~SpoolJobFile() { Remove(); }
    SpoolJobFile(const SpoolJobFile&) = delete;
    SpoolJobFile& operator=(const SpoolJobFile&) = delete;

    // Starts an empty document in a new temporary file (an earlier one is removed).
    bool Create(std::string& error);
    bool Put(uint8_t byte, std::string& error);
    // Writes the rest out and closes the file, which then holds the whole document.
    bool Finish(std::string& error);
    // Closes and deletes the file.
    void Remove();

    const std::string& Path() const { return path_; }
    int64_t Size() const { return size_; }
    std::size_t BytesInMemory() const { return out_.Buffered(); }

private:
    bool Fail(const char* what, std::string& error);

    BufferedWriter out_;
    std::string path_;
    int64_t size_ = 0;
};

}  // namespace navo

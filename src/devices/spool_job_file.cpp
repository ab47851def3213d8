/*
 * Collects a document in a uniquely named temporary file and owns that file until Remove deletes
 * it. Create comes first, then Put for each byte, then Finish before the path is handed on. A
 * failed write or close deletes the file, so no partial document stays behind.
 */
#include "devices/spool_job_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace navo {

bool SpoolJobFile::Fail(const char* what, std::string& error) {
    // The error text is built before Remove, whose system calls may change errno.
    error = std::string(what) + " \"" + path_ + "\": " + std::strerror(errno);
    Remove();
    return false;
}

bool SpoolJobFile::Create(std::string& error) {
    Remove();
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    std::string pattern = (folder / "navo-print-XXXXXX").string();
    // mkostemp replaces the X characters in place, so pattern holds the real file name afterwards.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "Cannot create a spool file in \"" + folder.string() + "\": " + std::strerror(errno);
        return false;
    }
    path_ = pattern;  // ours from here on
    out_.Attach(fd);
    return true;
}

bool SpoolJobFile::Put(uint8_t byte, std::string& error) {
    if (!out_.Put(byte)) return Fail("Cannot write the spool file", error);
    ++size_;
    return true;
}

bool SpoolJobFile::Finish(std::string& error) {
    if (!out_.Close()) return Fail("Cannot write the spool file", error);
    return true;
}

void SpoolJobFile::Remove() {
    out_.Abandon();
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    size_ = 0;
}

}  // namespace navo

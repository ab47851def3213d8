#pragma once
// Files of the navo-cpmrun tests: names of the running test's own (ctest runs the tests as
// parallel processes, and other checkouts on the same machine run the same tests), program
// files, and a named pipe this process holds open and never uses.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace navo::testing {

inline std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
           std::to_string(::getpid()) + "_" + name;
}

// A loop that goes on until the run is ended (its limit, a signal): it counts in HL and DE, so
// its state does not come back, as the state of a loop that can never go on does (DI; JR $
// ends the run at once).
inline const std::vector<uint8_t> kCountForever = {0x23, 0x7C, 0xB5, 0x20, 0xFB, 0x13, 0x18, 0xF8};

// `code`, then `next`.
inline std::vector<uint8_t> Then(std::vector<uint8_t> code, const std::vector<uint8_t>& next) {
    code.insert(code.end(), next.begin(), next.end());
    return code;
}

// Writes a program file of the test's own; returns its path.
inline std::string WriteProgram(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = TempPath(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

// `text` with every `from` replaced by `to`.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    return text;
}

// A named pipe this process holds open for reading and writing and never uses: standard
// input that neither sends a byte nor ends, or an output whose reader never reads.
class SilentPipe {
public:
    SilentPipe() : path_(TempPath("silent.fifo")) {
        ::unlink(path_.c_str());
        if (::mkfifo(path_.c_str(), 0600) == 0) fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~SilentPipe() {
        if (fd_ >= 0) ::close(fd_);
        ::unlink(path_.c_str());
    }
    bool Open() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace navo::testing

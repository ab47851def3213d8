#include "output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <random>
#include <string>

namespace perin {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr int kTemporaryNameTries = 100;
// Links followed before giving up, as the host's own path lookup does.
constexpr int kMaxLinkHops = 40;

// The file `name` leads to: every symbolic link followed, also when the last one points
// at a name that does not exist yet (the file is then created there).
fs::path FollowLinks(const fs::path& name, std::error_code& code)
{
    fs::path path = name;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        const fs::file_status status = fs::symlink_status(path, code);
        if (code) {
            if (code != std::errc::no_such_file_or_directory)
                return {};
            code.clear();
            return path;
        }
        if (!fs::is_symlink(status))
            return path;
        const fs::path next = fs::read_symlink(path, code);
        if (code)
            return {};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    code = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return {};
}

// Creates a new file beside `target` under a name nobody else holds.
std::FILE* CreateTemporaryBeside(const fs::path& target, fs::path& temporary, int& failure)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    const fs::path folder = target.parent_path();
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::string name = "." + target.filename().string() + ".perin-" +
                                 std::to_string(random() % 1000000000u);
        temporary = folder / name;
        errno = 0;
        if (std::FILE* file = std::fopen(temporary.c_str(), "wbx"))
            return file;
        failure = errno;
        if (failure != EEXIST)
            break;
    }
    temporary.clear();
    return nullptr;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Open(const fs::path& name, FileError& error)
{
    Discard();
    std::error_code code;
    target_ = FollowLinks(name, code);
    if (code) {
        error = FileError::FromCode(code, "stat");
        return false;
    }
    const fs::file_status status = fs::status(target_, code);
    if (code && code != std::errc::no_such_file_or_directory) {
        error = FileError::FromCode(code, "stat");
        return false;
    }
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        errno = 0;
        file_ = std::fopen(name.c_str(), "wb");
        if (!file_) {
            error = FileError::FromErrno(errno, "open");
            return false;
        }
    } else {
        if (exists) {
            target_ = fs::canonical(target_, code);
            if (code) {
                error = FileError::FromCode(code, "stat");
                return false;
            }
        }
        int failure = 0;
        file_ = CreateTemporaryBeside(target_, temporary_, failure);
        if (!file_) {
            error = FileError::FromErrno(failure, "open");
            return false;
        }
        // The new file replaces the old one with the old one's permissions, before any
        // byte is written to it.
        struct stat old{};
        if (exists && ::stat(target_.c_str(), &old) == 0 && ::fchmod(fileno(file_), old.st_mode & 07777) != 0) {
            error = FileError::FromErrno(errno, "open");
            Discard();
            return false;
        }
    }
    std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
    return true;
}

bool OutputFile::WriteByte(std::uint8_t byte)
{
    errno = 0;
    if (std::putc(byte, file_) != EOF)
        return true;
    error_ = FileError::FromErrno(errno, "write");
    return false;
}

bool OutputFile::Commit()
{
    errno = 0;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) {
        error_ = FileError::FromErrno(errno, "close");
        Discard();
        return false;
    }
    if (!temporary_.empty()) {
        std::error_code code;
        fs::rename(temporary_, target_, code);
        if (code) {
            error_ = FileError::FromCode(code, "rename");
            Discard();
            return false;
        }
        temporary_.clear();
    }
    return true;
}

void OutputFile::Discard()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
        temporary_.clear();
    }
}

}  // namespace perin

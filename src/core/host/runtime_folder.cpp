#include "core/host/runtime_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace navo {

namespace {

constexpr mode_t kOwnerOnly = 0700;

// The value of an environment variable that names an absolute path; "" otherwise (the XDG
// rules ignore a relative one).
std::string AbsolutePathIn(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// Whether `path` is a folder the user owns (a link to one counts: the cache may live
// elsewhere).
bool UsersFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Makes the folder when it is missing, then holds it by its descriptor, refusing a link, so
// that what is checked and made private is the folder itself and not what a name leads to
// meanwhile: the user's own folder, with mode 0700.
bool MakePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), kOwnerOnly) != 0 && errno != EEXIST) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
    if (ok && (st.st_mode & 07777) != kOwnerOnly) ok = ::fchmod(fd, kOwnerOnly) == 0;
    ::close(fd);
    return ok;
}

// "PROGRAM-runtime" in the user's cache folder, which is made when missing; "" when there
// is no cache folder of the user's.
std::string CacheRuntimeFolder(std::string_view program) {
    std::string cache = AbsolutePathIn("XDG_CACHE_HOME");
    if (cache.empty()) {
        const std::string home = AbsolutePathIn("HOME");
        if (home.empty()) return {};
        cache = home + "/.cache";
    }
    if (::mkdir(cache.c_str(), kOwnerOnly) != 0 && errno != EEXIST) return {};
    if (!UsersFolder(cache)) return {};
    const std::string folder = cache + "/" + std::string(program) + "-runtime";
    return MakePrivateFolder(folder) ? folder : std::string();
}

// A folder made in the temporary folder for this run, removed as the program ends (after
// main has returned, so after the Qt application that used it).
class TemporaryFolder {
public:
    ~TemporaryFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // One per process: a second call gives the same folder.
    std::string Make(std::string_view program) {
        if (!path_.empty()) return path_;
        std::string tmp = AbsolutePathIn("TMPDIR");
        if (tmp.empty()) tmp = "/tmp";
        std::string name = tmp + "/" + std::string(program) + "-runtime-XXXXXX";
        if (::mkdtemp(name.data()) == nullptr) return {};  // made with mode 0700
        path_ = name;
        return path_;
    }

private:
    std::string path_;
};

}  // namespace

std::string ProvideRuntimeFolder(std::string_view program) {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    if (given != nullptr && given[0] != '\0') return {};
    std::string folder = CacheRuntimeFolder(program);
    if (folder.empty()) {
        static TemporaryFolder temporary;
        folder = temporary.Make(program);
    }
    if (folder.empty() || ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1) != 0) return {};
    return folder;
}

}  // namespace navo

#include "core/host/replacing_file.h"

#include "core/host/input_opening.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/host/file_lock.h"
#include "core/host/host_calls.h"
#include "core/host/standard_streams.h"

namespace navo {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// Links followed before giving up, as the host's own path lookup does.
constexpr int kMaxLinkHops = 40;

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool SameFile(const struct stat& a, const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && st.st_dev == a.st_dev && st.st_ino == a.st_ino;
}

// The process's own descriptor folder (/proc/self/fd, which /dev/fd and /dev/stdout lead
// into, also as /proc/PID/fd), or one of its threads' views of it (/proc/thread-self/fd,
// /proc/self/task/TID/fd): its entries are links whose text is no path ("pipe:[123]",
// "socket:[45]").
bool IsOwnDescriptorFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (SameFile(st, "/proc/self/fd")) return true;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) return false;
    bool own = false;
    while (const dirent* task = ::readdir(tasks)) {
        if (DescriptorOfName(task->d_name) < 0) continue;  // "." and ".."; the rest are thread ids
        if ((own = SameFile(st, ("/proc/self/task/" + std::string(task->d_name) + "/fd").c_str()))) break;
    }
    ::closedir(tasks);
    return own;
}

// The descriptor a path's last step names where it is an entry of the process's own
// descriptor folder, open or not; -1 where it is not.
int DescriptorEntry(const std::string& path) {
    const int descriptor = DescriptorOfName(NameOf(path));
    return descriptor >= 0 && IsOwnDescriptorFolder(FolderOf(path)) ? descriptor : -1;
}

// The file `path` leads to with every symbolic link followed, also when the last link
// names a file that does not exist yet. A link into the process's descriptor folder ends
// the walk with that descriptor's number in `descriptor` (else -1), also where that
// descriptor is not open: the folder has no such entry then, but the number is the next
// file's the program opens. 0, or the errno of the failure.
int FollowLinks(const std::string& path, std::string& target, int& descriptor) {
    target = path;
    descriptor = -1;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            descriptor = DescriptorEntry(target);
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) return 0;
        if ((descriptor = DescriptorEntry(target)) >= 0) return 0;
        char next[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), next, sizeof next - 1);
        if (n < 0) return errno;
        next[n] = '\0';
        target = next[0] == '/' ? std::string(next) : FolderOf(target) + "/" + next;
    }
    return ELOOP;
}

// The process's file creation mask, read without changing it where the host tells it.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Gives the temporary file the target's name where nothing has that name; errno EEXIST
// where something has. A file system that cannot rename so gets a hard link instead.
bool LinkNew(const std::string& temp, const std::string& target) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::link(temp.c_str(), target.c_str()) != 0) return false;
    ::unlink(temp.c_str());
    return true;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsInPlaceFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

int OwnDescriptorOf(const std::string& path) {
    std::string target;
    int descriptor = -1;
    return FollowLinks(path, target, descriptor) == 0 ? descriptor : -1;
}

std::string WrittenPathOf(const std::string& path) {
    std::string target;
    int descriptor = -1;
    return FollowLinks(path, target, descriptor) == 0 && descriptor < 0 ? target : path;
}

InPlaceFile OpenInPlaceForWriting(const std::string& path) {
    InPlaceFile file;
    // Not blocking, so that the open does not wait for a reader of a pipe; then blocking,
    // so that a full pipe waits for its reader as the shell's redirection does.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.Error = errno;
        struct stat st {};
        if (file.Error == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
            file.Cause = "no program reads from the pipe";
        return file;
    }
    if (const int error = WaitingAgain(fd); error != 0) {
        file.Error = error;
        ::close(fd);
        return file;
    }
    file.Fd = fd;
    return file;
}

bool ReplacingFile::Fail(int number, ReplaceStep step, const char* what, const char* cause) {
    error_ = {number, step,
              std::string(what) + " \"" + path_ + "\": " + (cause != nullptr ? cause : std::strerror(number)) + "."};
    Discard();
    return false;
}

bool ReplacingFile::NotOpen(ReplaceStep step) {
    // The first failure stays the one reported.
    return error_.Number != 0 ? false : Fail(EBADF, step, "Cannot write the file");
}

bool ReplacingFile::Create(const std::string& path, IfExists ifExists) {
    Discard();
    path_ = path;
    error_ = {};
    buffer_.clear();
    inPlace_ = false;
    refuseExisting_ = ifExists == IfExists::Refuse;
    // An empty name names no file: refused before anything is made, as opening it is.
    if (path.empty()) return Fail(ENOENT, ReplaceStep::Create, "Cannot create the file");
    if (struct stat st {}; refuseExisting_ && ::lstat(path.c_str(), &st) == 0)
        return Fail(EEXIST, ReplaceStep::Target, "Cannot create the file");
    int descriptor = -1;
    if (const int e = FollowLinks(path, target_, descriptor); e != 0)
        return Fail(e, ReplaceStep::Target, "Cannot open the file");
    if (descriptor >= 0) {
        // /dev/stdout, /dev/fd/N: the bytes go where that descriptor writes, at its offset.
        // Only a descriptor the program was given: any other is one of its own files.
        inPlace_ = true;
        if (!OpenAtStart(descriptor))
            return Fail(EBADF, ReplaceStep::Create, "Cannot create the file",
                        "the descriptor was not open when the program started");
        fd_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) return Fail(errno, ReplaceStep::Create, "Cannot create the file");
        if ((::fcntl(fd_, F_GETFL) & O_ACCMODE) == O_RDONLY)
            return Fail(EBADF, ReplaceStep::Create, "Cannot create the file", "the descriptor is open for reading only");
        return true;
    }

    // What the path leads to, links and all.
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return Fail(errno, ReplaceStep::Target, "Cannot open the file");
    if (exists && !S_ISREG(old.st_mode)) return OpenInPlace();
    // A file the user may not write is refused, as the shell's redirection refuses it,
    // though the folder would let a rename replace it.
    if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(errno, ReplaceStep::Create, "Cannot write the file");
    if (exists && !LockOldFile()) return false;

    // A name of our own beside the target, so the rename stays within one file system.
    std::string pattern = FolderOf(target_) + "/." + NameOf(target_) + ".XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return Fail(errno, ReplaceStep::Create, "Cannot create the file");
    temp_ = pattern;
    // mkstemp makes the file 0600: give it the old file's bits, or a new file's.
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // The old owner where the host allows it; otherwise the file becomes ours.
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0) errno = 0;
    }
    if (::fchmod(fd_, mode) != 0) return Fail(errno, ReplaceStep::Create, "Cannot create the file");
    return true;
}

bool ReplacingFile::LockOldFile() {
    // A file that cannot be opened to read cannot be mounted either: nothing to keep off.
    lockFd_ = ::open(target_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (lockFd_ < 0) return true;
    if (TryLockFile(lockFd_, FileLockKind::Exclusive) != FileLockResult::InUse) return true;
    return Fail(EBUSY, ReplaceStep::Target, "Cannot replace the file", kFileInUseCause);
}

void ReplacingFile::ReleaseOldFile() {
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

bool ReplacingFile::OpenInPlace() {
    // A device or a pipe cannot be renamed over: it takes the bytes as they come.
    inPlace_ = true;
    const InPlaceFile open = OpenInPlaceForWriting(path_);
    fd_ = open.Fd;
    if (fd_ < 0) return Fail(open.Error, ReplaceStep::Create, "Cannot create the file", open.Cause);
    return true;
}

bool ReplacingFile::WriteOut(const uint8_t* data, std::size_t size) {
    if (HostWriteAll(fd_, data, size) == size) return true;
    return Fail(errno, ReplaceStep::Write, "Cannot write the file");
}

bool ReplacingFile::Write(std::span<const uint8_t> bytes) {
    if (fd_ < 0) return NotOpen(ReplaceStep::Write);
    if (buffer_.size() + bytes.size() <= kBufferSize) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        return true;
    }
    if (!WriteOut(buffer_.data(), buffer_.size())) return false;
    buffer_.clear();
    if (bytes.size() >= kBufferSize) return WriteOut(bytes.data(), bytes.size());
    buffer_.assign(bytes.begin(), bytes.end());
    return true;
}

bool ReplacingFile::Commit() {
    if (fd_ < 0) return NotOpen(ReplaceStep::Commit);
    if (!WriteOut(buffer_.data(), buffer_.size())) return false;
    buffer_.clear();
    // A device or a pipe may not sync; a regular file must be on the disk before its name is.
    if (::fsync(fd_) != 0 && !(inPlace_ && (errno == EINVAL || errno == EROFS || errno == ENOTSUP)))
        return Fail(errno, ReplaceStep::Commit, "Cannot write the file");
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail(errno, ReplaceStep::Commit, "Cannot write the file");
    if (inPlace_) return true;
    if (refuseExisting_) {
        if (!LinkNew(temp_, target_)) return Fail(errno, ReplaceStep::Rename, "Cannot create the file");
    } else if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        return Fail(errno, ReplaceStep::Rename, "Cannot replace the file");
    }
    temp_.clear();
    ReleaseOldFile();
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void ReplacingFile::Discard() {
    ReleaseOldFile();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
    buffer_.clear();
}

}  // namespace navo

#include "disks/image_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/host/file_lock.h"
#include "core/host/host_calls.h"
#include "core/host/input_opening.h"

namespace navo {

namespace {
constexpr const char* kErrorSource = "Disk Image File";

// Why a file of this kind cannot be an image file, 0 when it can: a regular file, or a
// character device (/dev/null reads as an empty file). A pipe, socket or block device has
// no size to read at positions against.
int KindError(mode_t mode) {
    if (S_ISREG(mode) || S_ISCHR(mode)) return 0;
    return S_ISDIR(mode) ? EISDIR : ENOTSUP;
}

// The buffer of WriteBehind: a 2 MB upload costs some thirty writes.
constexpr std::size_t kWriteBehindSize = 64 * 1024;
}  // namespace

void ImageFile::Fail(int number, const char* cause) {
    error_.Number = number;
    error_.Source = kErrorSource;
    error_.Description = cause != nullptr ? cause : std::strerror(number);
}

bool ImageFile::AccessDenied() const {
    return error_.Number == EACCES || error_.Number == EPERM || error_.Number == EROFS;
}

int ImageFile::DefaultHostOpen(const char* path, int flags) { return ::open(path, flags); }

bool ImageFile::IsFile(const std::string& path) const {
    struct stat mine {}, other {};
    return fd_ >= 0 && ::fstat(fd_, &mine) == 0 && ::stat(path.c_str(), &other) == 0 && mine.st_dev == other.st_dev &&
           mine.st_ino == other.st_ino;
}

bool ImageFile::TakeLock(int fd, bool exclusive) {
    const FileLockResult got = TryLockFile(fd, exclusive ? FileLockKind::Exclusive : FileLockKind::Shared);
    // A file system without locks mounts as before: the lock is a guard the host may not offer.
    if (got != FileLockResult::InUse) return true;
    inUse_ = true;
    // A shared lock is refused by a writer only.
    inUseByWriter_ = !exclusive || WriterHoldsFile(fd);
    Fail(EBUSY, kFileInUseCause);
    return false;
}

bool ImageFile::Open(const std::string& path, bool readOnly, Lock lock) {
    Close();
    inUse_ = inUseByWriter_ = false;
    // Without a wait: opening a named pipe would wait for a writer, for ever if none comes,
    // before its kind could refuse it. Reads and writes of what is taken do wait.
    const int fd = hostOpen_(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Fail(errno);
        return false;
    }
    struct stat st {};
    int statError = ::fstat(fd, &st) != 0 ? errno : KindError(st.st_mode);
    if (statError == 0) statError = WaitingAgain(fd);
    // A file nobody may write stays read-only also for a user whom the host would let
    // write it anyway (root): the read-only attribute protects the image.
    if (statError == 0 && !readOnly && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) statError = EACCES;
    if (statError != 0) {
        Fail(statError);
        ::close(fd);
        return false;
    }
    if (lock == Lock::Held && S_ISREG(st.st_mode) && !TakeLock(fd, !readOnly)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    readOnly_ = readOnly;
    return true;
}

bool ImageFile::Claim(const std::string& path) {
    Close();
    inUse_ = inUseByWriter_ = false;
    if (claim_.Claim(path, O_RDWR)) return true;
    inUse_ = claim_.InUse();
    inUseByWriter_ = claim_.InUseByWriter();
    Fail(claim_.Error(), claim_.Cause());
    return false;
}

bool ImageFile::Start() {
    const bool inPlace = claim_.InPlace();
    // Emptied only now, with the lock held since the claim, so that a file in use keeps
    // its bytes.
    const int fd = claim_.Take(true);
    if (fd < 0) {
        Fail(claim_.Error());
        return false;
    }
    fd_ = fd;
    readOnly_ = false;
    sequential_ = inPlace;
    return true;
}

bool ImageFile::Create(const std::string& path) { return Claim(path) && Start(); }

bool ImageFile::Rewindable() {
    if (!sequential_) return true;
    Fail(ESPIPE, "a pipe or device takes its bytes once, in order: they cannot be written over from the start");
    return false;
}

void ImageFile::Close() {
    claim_.GiveBack();
    Flush();  // a failure stays in LastError
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    readOnly_ = false;
    sequential_ = false;
    sequentialSize_ = 0;
}

bool ImageFile::ReadAt(int64_t position, std::span<uint8_t> out) {
    std::fill(out.begin(), out.end(), uint8_t{0});
    if (!Usable(position, false) || !Flush()) return false;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = HostPread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(position + done));
        if (n == 0) break;  // the end of the file: the rest stays 0
        if (!Advance(n, done)) return false;
    }
    return true;
}

bool ImageFile::WriteAt(int64_t position, std::span<const uint8_t> data) {
    return Usable(position, true) && Flush() && WriteOut(position, data);
}

bool ImageFile::WriteBehind(int64_t position, std::span<const uint8_t> data) {
    if (!Usable(position, true)) return false;
    if (!pending_.empty() && position != pendingAt_ + static_cast<int64_t>(pending_.size()) && !Flush()) return false;
    if (pending_.empty()) pendingAt_ = position;
    pending_.insert(pending_.end(), data.begin(), data.end());
    return pending_.size() < kWriteBehindSize || Flush();
}

bool ImageFile::Flush() {
    if (pending_.empty()) return true;
    const bool ok = WriteOut(pendingAt_, pending_);
    pending_.clear();
    return ok;
}

bool ImageFile::WriteOut(int64_t position, std::span<const uint8_t> data) {
    if (sequential_) {
        // A pipe or device waits for its reader by the host's one rule (host_calls.h).
        const std::size_t done = HostWriteAll(fd_, data.data(), data.size());
        sequentialSize_ += static_cast<int64_t>(done);
        if (done == data.size()) return true;
        Fail(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n =
            HostPwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(position + done));
        if (!Advance(n, done)) return false;
    }
    return true;
}

bool ImageFile::Usable(int64_t position, bool writing) {
    if (fd_ < 0 || (writing && readOnly_)) {
        Fail(EBADF);
        return false;
    }
    if (position < 0) {
        Fail(EINVAL);
        return false;
    }
    return true;
}

bool ImageFile::Advance(long n, std::size_t& done) {
    if (n < 0) {
        if (errno == EINTR) return true;
        Fail(errno);
        return false;
    }
    done += static_cast<std::size_t>(n);
    return true;
}

int64_t ImageFile::Size() {
    if (fd_ < 0) return -1;
    if (sequential_) return sequentialSize_ + static_cast<int64_t>(pending_.size());
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        Fail(errno);
        return -1;
    }
    const int64_t pendingEnd = pending_.empty() ? 0 : pendingAt_ + static_cast<int64_t>(pending_.size());
    return std::max<int64_t>(st.st_size, pendingEnd);
}

}  // namespace navo

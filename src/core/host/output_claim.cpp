/*
 * Opens an output without truncating it and keeps the descriptor in fd_, where a negative value
 * means nothing is held. Claim first gives back an earlier claim, then sets up what Take hands on
 * or GiveBack undoes; both leave fd_ at -1, so the destructor closes nothing twice.
 */
#include "core/host/output_claim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/host/file_lock.h"
#include "core/host/replacing_file.h"

namespace navo {

bool OutputClaim::Refuse(int error, const char* cause) {
    error_ = error;
    cause_ = cause;
    return false;
}

bool OutputClaim::Claim(const std::string& path, int access) {
    GiveBack();
    path_ = path;
    inPlace_ = inUse_ = inUseByWriter_ = false;
    error_ = 0;
    cause_ = nullptr;
    if (IsInPlaceFile(path)) {
        const InPlaceFile in = OpenInPlaceForWriting(path);
        if (in.Fd < 0) return Refuse(in.Error, in.Cause);
        fd_ = in.Fd;
        inPlace_ = true;
        return true;
    }
    // Made here only where nothing lies yet, so that a file given back is removed only
    // when this claim made it.
    const std::string target = WrittenPathOf(path);
    const int flags = access | O_NOCTTY | O_CLOEXEC;
    // O_EXCL lets the open itself tell whether the file is new. It does not follow a link in the
    // last step, so the links are resolved first.
    int fd = ::open(target.c_str(), flags | O_CREAT | O_EXCL, 0666);
    const bool made = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(target.c_str(), flags);
    if (fd < 0) return Refuse(errno);
    // Only InUse refuses; any other result lets the claim go on.
    if (TryLockFile(fd, FileLockKind::Exclusive) == FileLockResult::InUse) {
        inUse_ = true;
        inUseByWriter_ = WriterHoldsFile(fd);
        ::close(fd);
        return Refuse(EBUSY, kFileInUseCause);
    }
    fd_ = fd;
    if (made) made_ = target;
    return true;
}

int OutputClaim::Take(bool empty) {
    if (fd_ < 0) {
        Refuse(EBADF);
        return -1;
    }
    if (empty && !inPlace_ && ::ftruncate(fd_, 0) != 0) {
        // Saved because the calls in GiveBack can change errno.
        const int error = errno;
        GiveBack();
        Refuse(error);
        return -1;
    }
    const int fd = fd_;
    fd_ = -1;
    made_.clear();
    return fd;
}

void OutputClaim::GiveBack() {
    if (fd_ < 0) return;
    // Only the file this claim made, and only while the path still leads to it.
    struct stat mine {}, there {};
    // Device and inode must both match, so a file since put at that path by another program stays.
    if (!made_.empty() && ::fstat(fd_, &mine) == 0 && ::stat(made_.c_str(), &there) == 0 &&
        mine.st_dev == there.st_dev && mine.st_ino == there.st_ino)
        ::unlink(made_.c_str());
    ::close(fd_);
    fd_ = -1;
    made_.clear();
}

}  // namespace navo

#include "core/host/file_lock.h"

#include <sys/file.h>

#include <cerrno>

namespace navo {

FileLockResult TryLockFile(int fd, FileLockKind kind) {
    const int operation = (kind == FileLockKind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return FileLockResult::Held;
    return errno == EWOULDBLOCK ? FileLockResult::InUse : FileLockResult::Unsupported;
}

bool WriterHoldsFile(int fd) {
    // Readers let a shared lock through, a writer does not. The descriptor held nothing
    // (its exclusive lock was refused), so a shared lock won here is let go at once.
    if (TryLockFile(fd, FileLockKind::Shared) != FileLockResult::Held) return true;
    ::flock(fd, LOCK_UN);
    return false;
}

}  // namespace navo

#pragma once
// Whole-file locks that keep two writers off one file: a disk image mounted for writing
// holds an exclusive lock, one mounted read-only a shared lock, and a writer that replaces
// a file asks for an exclusive lock on the file it replaces. The locks are flock(2)'s: a
// lock belongs to one opening of the file, so two openings conflict whether one process
// made them or two, the lock goes with the last descriptor of its opening, and it follows
// the file (the same device and inode), whatever path or link opened it. The locks are
// advisory: a program that takes none (cpmtools) is not kept off.

namespace navo {

enum class FileLockKind { Shared, Exclusive };

// The words of every refusal of a file another opening holds a lock on, whichever writer
// or mount asked for it.
inline constexpr const char* kFileInUseCause =
    "the file is in use: a drive or output of this or another program has it open";

enum class FileLockResult {
    Held,         // the lock is held until the opening closes
    InUse,        // another opening holds a lock it conflicts with
    Unsupported,  // the file system keeps no locks: nothing is held
};

// Takes the lock on the open descriptor without waiting.
FileLockResult TryLockFile(int fd, FileLockKind kind);
// After an exclusive lock came back InUse: whether a writer (an exclusive lock) holds the
// file, or only readers do.
bool WriterHoldsFile(int fd);

}  // namespace navo

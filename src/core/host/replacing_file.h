// The one way the program replaces a file on the host: the new content goes to a
// temporary file of a unique name in the target's folder and is renamed over the target
// only when complete and on the disk. Until Commit the target, old or absent, is
// untouched; any failure removes the temporary file and nothing else.
//
// - A symbolic link is followed: the file it names is replaced (created when the link
//   dangles) and the link stays.
// - A replaced file keeps its permission bits (and, where the host allows, its owner); a
//   new file gets the usual 0666 less the umask.
// - An existing target that is not a regular file (a device, a pipe, by any link) is
//   written in place; a pipe that nobody reads is refused. A path into the process's own
//   descriptors (/dev/stdout, /dev/fd/N) writes through that descriptor, where the program
//   was given it (OpenAtStart, standard_streams.h); any other number is refused, since it
//   is free for, or taken by, a file of the program's own.
// - An existing file the running user may not write is refused, though its folder would
//   allow the rename.
// - An existing file that another opening holds a lock on (file_lock.h: a disk image
//   mounted in this program or another) is refused, since its holder would go on with the
//   old file and lose what it writes, or read what is no longer there; from Create to the
//   rename the writer holds the old file's exclusive lock itself, so no mount takes it
//   meanwhile.
//
// - Created with IfExists::Refuse, it makes a new file only: a path where anything lies
//   (a link too) is refused, and so is one that appears before Commit, which leaves it as
//   it is.
//
//   ReplacingFile out;
//   if (!out.Create(path) || !out.Write(bytes) || !out.Commit()) report(out.Error().Text);
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace navo {

// The step of a replacement that failed.
enum class ReplaceStep { Target, Create, Write, Commit, Rename };

struct ReplaceError {
    int Number = 0;  // errno
    ReplaceStep Step = ReplaceStep::Target;
    std::string Text;  // names the file the caller gave and the host's cause
};

// A file that is no regular file (a device, a pipe) opened for writing as it stands.
struct InPlaceFile {
    int Fd = -1;                  // the descriptor (the caller closes it); -1 when refused
    int Error = 0;                // errno of the refusal
    const char* Cause = nullptr;  // the refusal in words where the host's text would mislead
};
// Whether the path names such a file: it exists and is neither a regular file nor a folder.
bool IsInPlaceFile(const std::string& path);
// The process's own descriptor that the path leads into (/dev/stdout, /dev/fd/N,
// /proc/PID/fd/N, a thread's /proc/thread-self/fd/N, by any link), which a writer then
// writes through; -1 when it leads into none. The number comes also where that descriptor
// is not open: whether the program was given it is the caller's to ask (OpenAtStart).
int OwnDescriptorOf(const std::string& path);
// The file a writer writes for `path`: every link followed, also a last one that names a
// file that does not exist yet (writing creates that file); `path` itself where the walk
// fails or leads into one of the process's own descriptors.
std::string WrittenPathOf(const std::string& path);
// The folder a writer makes the replacement of `path` in: the part before its last "/"
// ("/" for a file at the root, "." for a bare name).
std::string FolderOf(const std::string& path);
// Opens such a file for writing without waiting for a reader: a pipe that nobody reads is
// refused at once ("no program reads from the pipe") instead of blocking the program.
InPlaceFile OpenInPlaceForWriting(const std::string& path);

class ReplacingFile {
public:
    enum class IfExists { Replace, Refuse };

    ReplacingFile() = default;
    ~ReplacingFile() { Discard(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool Create(const std::string& path, IfExists ifExists = IfExists::Replace);
    // Buffered: small writes cost no system call each.
    bool Write(std::span<const uint8_t> bytes);
    // Writes what is buffered, flushes the file to the disk, closes it and renames it
    // over the target.
    bool Commit();
    // Closes and removes the temporary file; the target stays as it was.
    void Discard();

    const ReplaceError& Error() const { return error_; }
    // Empty when no temporary file exists (none yet, or the target is written in place).
    const std::string& TempPath() const { return temp_; }

private:
    // cause: the reason in words; null: the host's text for `number`.
    bool Fail(int number, ReplaceStep step, const char* what, const char* cause = nullptr);
    bool OpenInPlace();
    bool NotOpen(ReplaceStep step);
    bool WriteOut(const uint8_t* data, std::size_t size);
    // Takes the existing target's exclusive lock; false, after Fail, when it is in use.
    bool LockOldFile();
    void ReleaseOldFile();

    std::string path_, target_, temp_;
    int fd_ = -1;
    int lockFd_ = -1;  // the old file, open for its lock until the rename or Discard
    bool inPlace_ = false;
    bool refuseExisting_ = false;
    std::vector<uint8_t> buffer_;
    ReplaceError error_;
};

}  // namespace navo

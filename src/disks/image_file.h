#pragma once
// The host file behind one drive (or transfer file): opened at mount time and held until
// unmount, read and written at positions. Bytes past the end of the file read as 0; a
// write has reached the file when WriteAt returns. A byte stream writes through
// WriteBehind instead: its bytes reach the file in blocks, and always before any other
// access to the file and when it closes.
//
// A mounted image and the upload file hold a lock on their file while they are open
// (file_lock.h): exclusive for reading and writing, shared for reading only. So one image
// has one writer: a second opening that would write it, or read it while another writes,
// in this program (another drive) or another, is refused (InUse).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/host/output_claim.h"

namespace navo {

// A host failure as the reports show it: number, source and description.
struct HostError {
    int Number = 0;
    std::string Source;
    std::string Description;
};

class ImageFile {
public:
    ImageFile() = default;
    ~ImageFile() { Close(); }
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // Whether an opening holds the file's lock (a mounted image) or takes the file as it
    // is (a file read once: a dropped file, the download file).
    enum class Lock { None, Held };

    // Opens an existing file for reading, or for reading and writing. False with the
    // cause in LastError; AccessDenied tells a refusal of write access, InUse a lock that
    // another opening holds. Only a regular file is locked.
    bool Open(const std::string& path, bool readOnly, Lock lock = Lock::None);
    // Creates or empties the file for reading and writing, holding its exclusive lock; a
    // file in use (InUse) is refused before anything of it is lost. An existing file that
    // is no regular file (a pipe, a device) is opened for writing as it stands: it takes
    // its bytes in order, whatever the positions given, and a pipe that nobody reads is refused at once.
    bool Create(const std::string& path);
    // Create in two halves (output_claim.h), for a caller that opens several outputs
    // before it empties any: Claim opens and locks the file with nothing of it emptied
    // (the file is not open yet); Start empties it and opens it. Close before Start gives
    // the claim back, removing a file the claim made.
    bool Claim(const std::string& path);
    bool Start();
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // Whether what was written can be written over from the start: false, with the cause in
    // LastError, for a sequential file.
    bool Rewindable();

    // Fills `out` from the position; the part past the end of the file is 0. False on a
    // host failure or a negative position.
    bool ReadAt(int64_t position, std::span<uint8_t> out);
    // Writes the bytes at the position. False on a host failure, a negative position or
    // a file opened for reading only.
    bool WriteAt(int64_t position, std::span<const uint8_t> data);
    // Writes the bytes at the position through a buffer of adjoining writes, which goes
    // to the file when it is full, before any other access and on Close. False on a host
    // failure of this call's flush or the same refusals as WriteAt.
    bool WriteBehind(int64_t position, std::span<const uint8_t> data);
    // Writes the buffered bytes out; false on a host failure (the bytes are dropped).
    bool Flush();
    // The file's size in bytes (buffered bytes included), -1 on a host failure.
    int64_t Size();

    // The last failure; AccessDenied when it refused write access to the file.
    const HostError& LastError() const { return error_; }
    bool AccessDenied() const;
    // The last opening was refused since another opening holds the file's lock; the holder
    // writes it (else it only reads it).
    bool InUse() const { return inUse_; }
    bool InUseByWriter() const { return inUseByWriter_; }
    // Whether the open file is the one `path` leads to (the same device and inode).
    bool IsFile(const std::string& path) const;

    // The host call that opens an existing file (open(2) by default). Tests put in one
    // that refuses, since a privileged user opens any file whatever its modes.
    using HostOpenFunction = int (*)(const char* path, int flags);
    void SetHostOpen(HostOpenFunction open) { hostOpen_ = open; }

private:
    // `cause`: the failure in words; null: the host's text for `number`.
    void Fail(int number, const char* cause = nullptr);
    bool Usable(int64_t position, bool writing);
    // Counts the bytes of one transfer step; false on a host failure.
    bool Advance(long n, std::size_t& done);
    bool WriteOut(int64_t position, std::span<const uint8_t> data);
    // Takes the lock of a regular file just opened; false, after Fail, when it is in use.
    bool TakeLock(int fd, bool exclusive);

    static int DefaultHostOpen(const char* path, int flags);

    HostOpenFunction hostOpen_ = &DefaultHostOpen;
    OutputClaim claim_;  // between Claim and Start
    int fd_ = -1;
    bool readOnly_ = false;
    bool sequential_ = false;
    bool inUse_ = false;
    bool inUseByWriter_ = false;
    int64_t sequentialSize_ = 0;  // the bytes written to a sequential file
    HostError error_;
    std::vector<uint8_t> pending_;  // WriteBehind's bytes, from pendingAt_ on
    int64_t pendingAt_ = 0;
};

}  // namespace navo

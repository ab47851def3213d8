// Holds back what the program writes while a hold is in place, until Commit:
//
// - the files that WriteFileReplacing replaces: each one is made ready without touching its
//   target (its temporary file written whole, the old file's lock held, binary_io.h and
//   replacing_file.h), and renamed over its target only by Commit, in the order written;
// - the bytes for the program's own descriptors (standard output, and a file written
//   through /dev/stdout or /dev/fd/N): they are the program's output streams, which may be
//   a file of the user's (`>> log.txt`); Commit writes them in the order they came, before
//   it renames the files.
//
// Discard, or the end of the hold, drops them all and removes the temporary files: no
// target is made, emptied or replaced, and nothing reaches the descriptors. A file written
// in place by its path (a named pipe, a device) is a stream of its own, not a file of the
// user's to keep: its bytes go at once.
//
// The bytes for the descriptors are kept in memory up to kHeldInMemory, and past that in a
// temporary file without a name (TMPDIR, else /tmp), which no way out of the program leaves
// behind; more than kMostHeld in all are refused.
//
// One hold at a time, on the program's one thread: navo-cpmrun holds what its steps write on
// the way to the guest until every one of those steps has succeeded.
//
//   ReplacementHold hold;
//   ... steps that write files and standard output ...
//   if (allSucceeded && !hold.Commit(error)) report(error);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace navo {

class ReplacingFile;

class ReplacementHold {
public:
    static constexpr std::size_t kHeldInMemory = std::size_t{16} << 20;
    static constexpr uint64_t kMostHeld = uint64_t{1} << 30;

    ReplacementHold();
    ~ReplacementHold();
    ReplacementHold(const ReplacementHold&) = delete;
    ReplacementHold& operator=(const ReplacementHold&) = delete;

    // Writes the held bytes to their descriptors in order, then renames every held file over
    // its target, in order, and ends the hold. False at the first that fails, with its
    // message in `error` (empty where a stream's owner was told, see HoldStream): what comes
    // after it is dropped, and HeldPaths names the files not written.
    bool Commit(std::string& error);
    // Drops everything held and ends the hold.
    void Discard();
    // The paths of the files held, as their writers named them.
    const std::vector<std::string>& HeldPaths() const { return paths_; }
    // Calls `written` once what was last held for `path` (a file, or bytes for a descriptor
    // by its path) has been written out by Commit; never when it is dropped. False when
    // nothing is held for `path` (a stream's bytes went at once): the caller tells it now.
    // So a message that claims a file written is told only once it is.
    bool WhenWritten(const std::string& path, std::function<void()> written);

    // The hold in place, or null: the writers' way in.
    static ReplacementHold* Active();
    // Writes `data` for `path` as WriteFileReplacing does, holding the rename back, and the
    // bytes too where the path leads into one of the program's own descriptors.
    bool Write(const std::string& path, std::span<const uint8_t> data, std::string& error);
    // Holds `bytes` for the program's own descriptor `fd` until Commit. A write of them that
    // fails at Commit is told to `failed` with its errno (the stream's owner reports it).
    // False, with the cause in `error` and errno, when they cannot be held.
    bool HoldStream(int fd, std::span<const uint8_t> bytes, std::function<void(int error)> failed,
                    std::string& error);

private:
    // Bytes held for a descriptor: through `File` (a path into it) or straight to `Fd`.
    struct Piece {
        int Fd = -1;
        ReplacingFile* File = nullptr;
        uint64_t Start = 0, Size = 0;
        std::function<void(int)> Failed;
        std::string Path;                // `File`'s, as its writer named it
        std::function<void()> Written;  // see WhenWritten
    };
    void End();
    // Keeps the bytes; their place among the held bytes in `start`.
    bool Keep(std::span<const uint8_t> bytes, uint64_t& start, std::string& error);
    // Writes one piece out; false with errno (and the file's error) when it failed.
    bool Emit(const Piece& piece);

    std::vector<std::unique_ptr<ReplacingFile>> held_;     // files to rename
    std::vector<std::string> paths_;
    std::vector<std::function<void()>> written_;           // each held file's, see WhenWritten
    std::vector<std::unique_ptr<ReplacingFile>> streams_;  // paths into the descriptors
    std::vector<Piece> pieces_;
    std::vector<uint8_t> memory_;  // the first kHeldInMemory held bytes
    int spill_ = -1;               // the rest
    uint64_t total_ = 0;
    bool installed_ = false;
};

}  // namespace navo

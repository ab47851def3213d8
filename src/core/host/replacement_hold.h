// Holds back the files that WriteFileReplacing replaces while a hold is in place: each one
// is made ready without touching its target (its temporary file written whole, the old
// file's lock held, binary_io.h and replacing_file.h), and renamed over its target only by
// Commit, in the order written. Discard, or the end of the hold, removes the temporary
// files: no target is made, emptied or replaced. A file written in place (a pipe, a
// device, one of the program's own descriptors) is a stream, not a file of the user's to
// keep: its bytes go at once, in their order among the program's other output.
//
// One hold at a time, on the program's one thread: navo-cpmrun holds the files its steps
// write on the way to the guest until every one of those steps has succeeded.
//
//   ReplacementHold hold;
//   ... steps that write files ...
//   if (allSucceeded && !hold.Commit(error)) report(error);
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace navo {

class ReplacingFile;

class ReplacementHold {
public:
    ReplacementHold();
    ~ReplacementHold();
    ReplacementHold(const ReplacementHold&) = delete;
    ReplacementHold& operator=(const ReplacementHold&) = delete;

    // Renames every held file over its target, in order, and ends the hold. False at the
    // first that fails, with its message in `error`: the ones after it are discarded.
    bool Commit(std::string& error);
    // Removes every held file's temporary file and ends the hold.
    void Discard();
    // The paths of the files held, as their writers named them.
    const std::vector<std::string>& HeldPaths() const { return paths_; }

    // The hold in place, or null: WriteFileReplacing's way in.
    static ReplacementHold* Active();
    // Writes `data` for `path` as WriteFileReplacing does, holding the rename back.
    bool Write(const std::string& path, std::span<const uint8_t> data, std::string& error);

private:
    void End();

    std::vector<std::unique_ptr<ReplacingFile>> held_;
    std::vector<std::string> paths_;
    bool installed_ = false;
};

}  // namespace navo

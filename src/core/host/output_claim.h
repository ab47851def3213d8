// An output file claimed before anything of it is lost: opened for writing under its
// exclusive lock (file_lock.h), its bytes as they were. A writer that opens several outputs
// claims them all first, so that one in use refuses the lot with none of them emptied; then
// Take empties each (unless it is written at its end) and hands its descriptor over, or
// GiveBack closes it untouched.
//
// - A path that names no file yet makes the file (through a link to nothing yet, the file
//   the link names); GiveBack removes a file the claim made, so a claim given back leaves
//   nothing behind.
// - A file another opening holds a lock on (a mounted image, another program's output) is
//   refused, InUse, with kFileInUseCause.
// - A file that is no regular file (a pipe, a device) is opened for writing as it stands
//   (InPlace): it holds no lock, nothing of it is emptied, and a pipe that nobody reads is
//   refused at once.
//
//   OutputClaim claim;
//   if (!claim.Claim(path, O_WRONLY)) report(claim.Error(), claim.Cause());
//   ... every other output claimed ...
//   const int fd = claim.Take(true);
#pragma once

#include <string>

namespace navo {

class OutputClaim {
public:
    OutputClaim() = default;
    ~OutputClaim() { GiveBack(); }
    OutputClaim(const OutputClaim&) = delete;
    OutputClaim& operator=(const OutputClaim&) = delete;

    // `access`: O_WRONLY or O_RDWR, with O_APPEND for a file written at its end. A claim
    // held before is given back first. False with Error (and Cause) when refused.
    bool Claim(const std::string& path, int access);
    bool Claimed() const { return fd_ >= 0; }
    // The path of the claim held (as given), or of the last one refused.
    const std::string& Path() const { return path_; }
    // A pipe or device: written as it stands.
    bool InPlace() const { return inPlace_; }

    // The descriptor, the file emptied first where `empty` (a regular file only); the
    // caller owns it and the claim is spent. -1 with Error when the emptying fails (the
    // claim is given back).
    int Take(bool empty);
    // Closes the file untouched; removes it where the claim made it.
    void GiveBack();

    int Error() const { return error_; }           // errno of the refusal
    const char* Cause() const { return cause_; }   // the refusal in words; null: the host's text
    bool InUse() const { return inUse_; }
    // After InUse: a writer holds the file (else only readers do).
    bool InUseByWriter() const { return inUseByWriter_; }

private:
    bool Refuse(int error, const char* cause = nullptr);

    std::string path_;
    std::string made_;  // the file the claim made, to remove when given back
    int fd_ = -1;
    bool inPlace_ = false;
    int error_ = 0;
    const char* cause_ = nullptr;
    bool inUse_ = false;
    bool inUseByWriter_ = false;
};

}  // namespace navo

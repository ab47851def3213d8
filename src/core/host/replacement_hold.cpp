/*
 * Queues output in two forms: descriptor bytes as pieces, each a range of one continuous byte
 * sequence, and files as prepared ReplacingFile objects. The sequence starts in memory_ and
 * continues in spill_, whose offset 0 is byte kHeldInMemory. Writers reach the hold through
 * Active; Commit emits the pieces, then commits the files, and stops at the first failure. held_,
 * paths_ and written_ share their indexes and must grow together.
 */
#include "core/host/replacement_hold.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/host/file_error.h"
#include "core/host/host_calls.h"
#include "core/host/replacing_file.h"

namespace navo {

namespace {
ReplacementHold* active = nullptr;

// A temporary file without a name in TMPDIR (else /tmp): it goes with its last descriptor.
int OpenSpill(std::string& folder) {
    const char* tmp = std::getenv("TMPDIR");
    folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only these two errors mean that unnamed files are not supported (EISDIR comes from a kernel
    // that does not know O_TMPFILE); others, such as a full disk, go to the caller.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
    // A file system without unnamed files: a named one, unlinked at once.
    std::string pattern = folder + "/.navo-held.XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}
}  // namespace

ReplacementHold::ReplacementHold() {
    // A hold made while another is in place is not installed, so its End leaves the other's
    // pointer alone.
    if (active == nullptr) {
        active = this;
        installed_ = true;
    }
}

ReplacementHold::~ReplacementHold() { Discard(); }

ReplacementHold* ReplacementHold::Active() { return active; }

void ReplacementHold::End() {
    if (installed_) active = nullptr;
    installed_ = false;
}

bool ReplacementHold::Keep(std::span<const uint8_t> bytes, uint64_t& start, std::string& error) {
    start = total_;
    // total_ never passes kMostHeld, so the subtraction cannot wrap, while adding the sizes first
    // could. With 10 bytes of room left, 10 are kept and 11 refused.
    if (bytes.size() > kMostHeld - total_) {
        errno = EFBIG;
        error = "more than " + std::to_string(kMostHeld) + " bytes before the guest started, more than a run holds back";
        return false;
    }
    // Fills what room memory_ has left. With 100 bytes of room and 300 to keep, 100 go to memory
    // and 200 to the spill.
    const std::size_t inMemory = std::min(bytes.size(), kHeldInMemory - std::min(kHeldInMemory, memory_.size()));
    memory_.insert(memory_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(inMemory));
    std::span<const uint8_t> rest = bytes.subspan(inMemory);
    std::string folder;
    if (!rest.empty() && spill_ < 0 && (spill_ = OpenSpill(folder)) < 0) {
        const int e = errno;
        error = "cannot hold them in " + folder + ": " + std::strerror(e);
        // Taken back so that memory_ still matches total_, which has not moved; the next piece's
        // offsets depend on it.
        memory_.resize(memory_.size() - inMemory);
        errno = e;
        return false;
    }
    // In the example above this is 0, the start of the spill. When nothing is left to spill the
    // value can wrap, but the loop then does not run.
    const off_t at = static_cast<off_t>(total_ + inMemory - kHeldInMemory);
    for (std::size_t done = 0; done < rest.size();) {
        const ssize_t n = ::pwrite(spill_, rest.data() + done, rest.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, and retrying it could loop for ever, so it
            // counts as a full disk.
            const int e = n < 0 ? errno : ENOSPC;
            error = std::string("cannot hold them in a temporary file: ") + std::strerror(e);
            memory_.resize(memory_.size() - inMemory);
            errno = e;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Advanced only on success: bytes left in the spill by a failed attempt lie past the end and
    // are overwritten by the next Keep.
    total_ += bytes.size();
    return true;
}

bool ReplacementHold::HoldStream(int fd, std::span<const uint8_t> bytes, std::function<void(int)> failed,
                                 std::string& error) {
    uint64_t start = 0;
    if (!Keep(bytes, start, error)) return false;
    // The descriptor is kept by number, not duplicated, so it must stay open until Commit.
    pieces_.push_back({fd, nullptr, start, bytes.size(), std::move(failed), {}, {}});
    return true;
}

bool ReplacementHold::Write(const std::string& path, std::span<const uint8_t> data, std::string& error) {
    auto out = std::make_unique<ReplacingFile>();
    bool ok = out->Create(path);
    // A path into one of the program's own descriptors: a stream of the program's, held
    // with the rest of them.
    if (ok && out->TempPath().empty() && OwnDescriptorOf(path) >= 0) {
        uint64_t start = 0;
        if (!Keep(data, start, error)) {
            const int e = errno;
            error = FileErrorDescription("Cannot write the file", path, e, error.c_str());
            errno = e;
            return false;
        }
        // The piece borrows the pointer and streams_ owns the object, whose address does not
        // change when the unique_ptr moves.
        pieces_.push_back({-1, out.get(), start, data.size(), {}, path, {}});
        streams_.push_back(std::move(out));
        return true;
    }
    ok = ok && out->Write(data);
    // A stream takes its bytes now; a file waits for Commit.
    if (ok && out->TempPath().empty()) ok = out->Commit();
    if (!ok) {
        error = out->Error().Text;
        errno = out->Error().Number;
        return false;
    }
    if (out->TempPath().empty()) return true;
    held_.push_back(std::move(out));
    paths_.push_back(path);
    // An empty callback keeps the indexes in step until WhenWritten fills it.
    written_.emplace_back();
    return true;
}

// Paths are compared as text, so the caller must spell the path as it did for Write. A second call
// for the same entry replaces the first callback.
bool ReplacementHold::WhenWritten(const std::string& path, std::function<void()> written) {
    // The last held for `path`: a file to rename, else bytes for a descriptor through it.
    for (std::size_t i = written_.size(); i-- > 0;) {  // none once the hold has ended
        if (paths_[i] != path) continue;
        written_[i] = std::move(written);
        return true;
    }
    for (std::size_t i = pieces_.size(); i-- > 0;) {
        if (pieces_[i].File == nullptr || pieces_[i].Path != path) continue;
        pieces_[i].Written = std::move(written);
        return true;
    }
    return false;
}

bool ReplacementHold::Emit(const Piece& piece) {
    std::vector<uint8_t> buffer;
    for (uint64_t at = piece.Start, end = piece.Start + piece.Size; at < end;) {
        std::span<const uint8_t> part;
        if (at < kHeldInMemory) {
            // A piece may straddle both stores: the first pass stops at the end of memory_, and
            // the next reads from the spill at offset 0.
            part = std::span<const uint8_t>(memory_).subspan(at, std::min<uint64_t>(end, memory_.size()) - at);
        } else {
            buffer.resize(static_cast<std::size_t>(std::min<uint64_t>(end - at, 1 << 16)));
            const ssize_t n = ::pread(spill_, buffer.data(), buffer.size(), static_cast<off_t>(at - kHeldInMemory));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // The spill ended before the piece did; pread sets no errno for that, and the
                // caller reads it.
                if (n == 0) errno = EIO;
                return false;
            }
            part = std::span<const uint8_t>(buffer).first(static_cast<std::size_t>(n));
        }
        if (piece.File != nullptr ? !piece.File->Write(part)
                                  : HostWriteAll(piece.Fd, part.data(), part.size()) != part.size())
            return false;
        at += part.size();
    }
    // A path's bytes go out before the next piece's, which may share its descriptor.
    return piece.File == nullptr || piece.File->Commit();
}

bool ReplacementHold::Commit(std::string& error) {
    // Ended first, so that Active returns null while the callbacks below run and what they write
    // is not held again.
    End();
    for (const Piece& piece : pieces_) {
        if (Emit(piece)) {
            if (piece.Written) piece.Written();
            continue;
        }
        const int e = errno;
        if (piece.File != nullptr) {
            error = piece.File->Error().Text;
            errno = piece.File->Error().Number;
        } else if (piece.Failed) {
            error.clear();  // its owner tells it
            piece.Failed(e);
            errno = e;
        } else {
            error = "Cannot write to descriptor " + std::to_string(piece.Fd) + ": " + std::strerror(e) + ".";
            errno = e;
        }
        const int kept = errno;
        // Discard clears paths_ and can change errno, so both are kept across it. No file has been
        // renamed yet, so all the paths count as unwritten.
        std::vector<std::string> unwritten = paths_;
        Discard();
        paths_ = std::move(unwritten);
        errno = kept;
        return false;
    }
    for (std::size_t i = 0; i < held_.size(); ++i) {
        if (held_[i]->Commit()) {
            if (written_[i]) written_[i]();
            continue;
        }
        error = held_[i]->Error().Text;
        const int kept = held_[i]->Error().Number;
        // Files before i are already in place and stay so. If the second of three fails, i is 1
        // and the second and third paths remain.
        std::vector<std::string> unwritten(paths_.begin() + static_cast<std::ptrdiff_t>(i), paths_.end());
        Discard();  // each one's temporary file removed
        paths_ = std::move(unwritten);
        errno = kept;
        return false;
    }
    Discard();
    return true;
}

// Can be called repeatedly, as it is when the destructor follows Commit. The pieces go before
// streams_, whose objects they point to.
void ReplacementHold::Discard() {
    End();
    held_.clear();
    paths_.clear();
    written_.clear();
    pieces_.clear();
    streams_.clear();
    memory_.clear();
    // clear alone would keep the capacity, which can be 16 MiB or more.
    memory_.shrink_to_fit();
    if (spill_ >= 0) ::close(spill_);
    spill_ = -1;
    total_ = 0;
}

}  // namespace navo

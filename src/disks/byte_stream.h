#pragma once
// A host file read or written one byte at a time from a position, as the guest's transfer
// ports see it. Reading follows the end rule of a binary host file: the end is noticed
// only by a read that goes past it, so a file of n bytes gives its n bytes, and only then
// does AtEnd turn true and every further read answer 26 (Ctrl-Z). Reads take the file in
// blocks and writes go through the file's write-behind buffer, so a byte costs no system
// call of its own.

#include <cstdint>
#include <vector>

#include "disks/image_file.h"

namespace navo {

inline constexpr uint8_t kEndOfFileByte = 26;

class ByteStream {
public:
    enum class Read { Byte, End, Failed };

    // Back to the first byte, the end not yet seen; the next read takes the file anew.
    void Rewind() {
        position_ = 0;
        pastEnd_ = false;
        block_.clear();
    }
    // The next byte into `out`; End (out = 26) once the end has been passed; Failed on a
    // host failure (the file's LastError tells it; out = 26), which also ends the stream:
    // PastEnd from then on, every later read End, until a rewind.
    Read ReadByte(ImageFile& file, uint8_t& out);
    // Writes at the position and moves on; false on a host failure (of this byte or of
    // the buffered ones it sends on), which loses those bytes: the position moves on all
    // the same, so the bytes after them keep their places.
    bool WriteByte(ImageFile& file, uint8_t value);
    // 1 while the position lies before the end of the file, 0 at its end, -1 on a host
    // failure (a closed file included; LastError tells it).
    int BeforeEnd(ImageFile& file) const;

    bool PastEnd() const { return pastEnd_; }
    int64_t Position() const { return position_; }

private:
    Read HostFailed();

    int64_t position_ = 0;
    bool pastEnd_ = false;
    std::vector<uint8_t> block_;  // the file's bytes from blockAt_ on, as last read
    int64_t blockAt_ = 0;
};

}  // namespace navo

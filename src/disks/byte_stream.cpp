#include "disks/byte_stream.h"

#include <algorithm>

namespace navo {

namespace {
// The bytes one read of the file takes: a 2 MB file costs some thirty reads.
constexpr int64_t kBlockSize = 64 * 1024;

// A closed file records its failure (EBADF) in LastError, as every other failure does.
void NoteClosed(ImageFile& file) {
    uint8_t none[1];
    file.ReadAt(0, none);
}
}  // namespace

ByteStream::Read ByteStream::ReadByte(ImageFile& file, uint8_t& out) {
    out = kEndOfFileByte;
    if (!file.IsOpen()) {
        NoteClosed(file);
        return Read::Failed;
    }
    if (pastEnd_) return Read::End;
    if (position_ < blockAt_ || position_ >= blockAt_ + static_cast<int64_t>(block_.size())) {
        // The size is asked again at every block, so a file that grew is read on.
        block_.clear();
        const int64_t size = file.Size();
        if (size < 0) return HostFailed();
        if (position_ >= size) {
            pastEnd_ = true;
            return Read::End;
        }
        block_.resize(static_cast<std::size_t>(std::min(kBlockSize, size - position_)));
        if (!file.ReadAt(position_, block_)) {
            block_.clear();
            return HostFailed();
        }
        blockAt_ = position_;
    }
    out = block_[static_cast<std::size_t>(position_ - blockAt_)];
    ++position_;
    return Read::Byte;
}

// The file's bytes from here on are lost: the stream ends there, so a guest that reads
// until the end stops instead of asking for ever for bytes that do not come.
ByteStream::Read ByteStream::HostFailed() {
    pastEnd_ = true;
    return Read::Failed;
}

bool ByteStream::WriteByte(ImageFile& file, uint8_t value) {
    const uint8_t byte[1] = {value};
    const bool written = file.WriteBehind(position_, byte);
    ++position_;  // a byte that failed is lost in its place, not taken by the next one
    return written;
}

int ByteStream::BeforeEnd(ImageFile& file) const {
    if (!file.IsOpen()) {
        NoteClosed(file);
        return -1;
    }
    const int64_t size = file.Size();
    if (size < 0) return -1;
    return position_ < size ? 1 : 0;
}

}  // namespace navo

#include "disks/byte_stream.h"

namespace navo {

namespace {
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
    const int64_t size = file.Size();
    if (size < 0) return Read::Failed;
    if (position_ >= size) {
        pastEnd_ = true;
        return Read::End;
    }
    uint8_t byte[1];
    if (!file.ReadAt(position_, byte)) return Read::Failed;
    ++position_;
    out = byte[0];
    return Read::Byte;
}

bool ByteStream::WriteByte(ImageFile& file, uint8_t value) {
    const uint8_t byte[1] = {value};
    if (!file.WriteAt(position_, byte)) return false;
    ++position_;
    return true;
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

#include "core/host/binary_io.h"

#include "core/host/file_error.h"
#include "core/host/host_calls.h"
#include "core/host/replacement_hold.h"
#include "core/host/replacing_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace navo {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    if (!ReadFileStart(path, kMaxWholeFile + 1, out, error)) return false;
    if (out.size() <= kMaxWholeFile) return true;
    out.clear();
    out.shrink_to_fit();
    error = FileErrorDescription("Cannot read the file", path, EFBIG) + " It holds more than " +
            std::to_string(kMaxWholeFile) + " bytes.";
    errno = EFBIG;
    return false;
}

bool ReadFileStart(const std::string& path, std::size_t limit, std::vector<uint8_t>& out, std::string& error,
                   InputKinds kinds) {
    out.clear();
    error.clear();
    const OpenedInput in = OpenForReading(path, kinds);
    if (in.Fd < 0) {
        error = in.Message;
        return false;
    }
    uint8_t buffer[65536];
    ssize_t count = 0;
    while (out.size() < limit) {
        count = HostRead(in.Fd, buffer, std::min(sizeof buffer, limit - out.size()));
        if (count <= 0) break;
        out.insert(out.end(), buffer, buffer + count);
    }
    const int err = errno;
    ::close(in.Fd);
    if (count < 0) {
        out.clear();
        error = FileErrorDescription("Cannot read the file", path, err);
        errno = err;
        return false;
    }
    return true;
}

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> data, std::string& error) {
    error.clear();
    if (ReplacementHold* hold = ReplacementHold::Active()) return hold->Write(path, data, error);
    ReplacingFile out;
    if (out.Create(path) && out.Write(data) && out.Commit()) return true;
    error = out.Error().Text;
    errno = out.Error().Number;  // for the callers that report the number
    return false;
}

}  // namespace navo

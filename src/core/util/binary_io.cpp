#include "core/util/binary_io.h"

#include "core/util/replacing_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace navo {

std::string FileErrorDescription(const std::string& what, const std::string& path, int err, const char* cause) {
    std::string text = what + " \"" + path + "\"";
    if (cause != nullptr) text += std::string(": ") + cause;
    else if (err != 0) text += ": " + std::generic_category().message(err);
    return text + ".";
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    if (!ReadFileStart(path, kMaxWholeFile + 1, out, error)) return false;
    if (out.size() <= kMaxWholeFile) return true;
    out.clear();
    out.shrink_to_fit();
    error = FileErrorDescription("Cannot read the file", path, EFBIG) + " It holds more than " +
            std::to_string(kMaxWholeFile) + " bytes.";
    return false;
}

bool ReadFileStart(const std::string& path, std::size_t limit, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    error.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = FileErrorDescription("Cannot read the file", path, EISDIR);
        return false;
    }
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = FileErrorDescription("Cannot open the file", path, errno);
        return false;
    }
    uint8_t buffer[65536];
    std::size_t count;
    while (out.size() < limit &&
           (count = std::fread(buffer, 1, std::min(sizeof buffer, limit - out.size()), file)) > 0)
        out.insert(out.end(), buffer, buffer + count);
    const bool failed = std::ferror(file) != 0;
    const int err = errno;
    std::fclose(file);
    if (failed) {
        out.clear();
        error = FileErrorDescription("Cannot read the file", path, err);
        return false;
    }
    return true;
}

bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> data, std::string& error) {
    error.clear();
    ReplacingFile out;
    if (out.Create(path) && out.Write(data) && out.Commit()) return true;
    error = out.Error().Text;
    errno = out.Error().Number;  // for the callers that report the number
    return false;
}

}  // namespace navo

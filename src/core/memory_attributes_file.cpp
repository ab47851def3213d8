#include "core/memory_attributes_file.h"

#include <filesystem>

#include "core/file_utils.h"
#include "core/host/binary_io.h"

namespace navo {

namespace {
constexpr std::size_t kAttributeCount = 4096;
constexpr const char* kSource = "Navo";
}  // namespace

bool SaveMemoryAttributes(const BankedMemory& mem, Platform& host, const std::string& fileName) {
    // The room taken at once (grown from the magic, the attributes' copy draws a false
    // -Wstringop-overflow from GCC 12 at -O3).
    ByteWriter w(4 + kAttributeCount);
    w.U32(kMemoryAttributesMagic);
    const std::array<uint8_t, kAttributeCount> attributes = mem.Attributes();
    w.Bytes(attributes);
    std::string error;
    if (WriteFileReplacing(fileName, w.Data(), error)) return true;
    host.MessageBox(ErrorReportText(1, kSource, error), "Error Writing Memory Attributes file");
    return false;
}

bool LoadMemoryAttributes(BankedMemory& mem, Platform& host, const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) return false;

    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(fileName, bytes, error)) {
        host.MessageBox("Memory Attributes file may be corrupt - \r\n" + ErrorReportText(1, kSource, error),
                        "Error");
        return false;
    }
    ByteReader r(bytes);
    if (r.U32() != kMemoryAttributesMagic) {
        host.MessageBox("File is NOT a Memory Attributes File", "Error Reading File");
        return false;
    }
    const std::vector<uint8_t> body = r.Bytes(kAttributeCount);
    if (!r.Ok()) {
        host.MessageBox("Memory Attributes file may be corrupt - \r\n" +
                            ErrorReportText(62, kSource, "Input past end of file"),
                        "Error");
        return false;
    }
    std::array<uint8_t, kAttributeCount> attributes{};
    std::copy(body.begin(), body.end(), attributes.begin());
    mem.SetAttributes(attributes);
    return true;
}

}  // namespace navo

// The memory attributes file reader: a file is either taken (magic number and 4096
// attribute bytes; anything after them is ignored) or refused with one message and the
// attributes left as they were; what is taken is written back byte for byte.

#include <algorithm>
#include <array>
#include <cstring>

#include "core/headless_platform.h"
#include "core/memory_attributes_file.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t kFileSize = 4 + 4096;

class QuietPlatform : public navo::HeadlessPlatform {
public:
    navo::MsgResult MessageBox(std::string_view, std::string_view, navo::MsgButtons, navo::MsgIcon) override {
        ++Boxes;
        return navo::MsgResult::Ok;
    }
    int Boxes = 0;
};

std::array<uint8_t, 4096> Pattern() {
    std::array<uint8_t, 4096> pattern{};
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 7 + 3);
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static navo::BankedMemory mem;
    static const std::array<uint8_t, 4096> pattern = Pattern();
    mem.SetAttributes(pattern);
    QuietPlatform host;

    const std::string path = navo::fuzz::WriteScratchFile("in.rwe", data, size);
    const bool loaded = navo::LoadMemoryAttributes(mem, host, path);

    uint32_t magic = 0;
    if (size >= 4) magic = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    NAVO_FUZZ_CHECK(loaded == (size >= kFileSize && magic == navo::kMemoryAttributesMagic));
    if (!loaded) {
        NAVO_FUZZ_CHECK(host.Boxes == 1);
        NAVO_FUZZ_CHECK(mem.Attributes() == pattern);
        return 0;
    }
    NAVO_FUZZ_CHECK(host.Boxes == 0);
    const std::array<uint8_t, 4096> attributes = mem.Attributes();
    NAVO_FUZZ_CHECK(std::equal(attributes.begin(), attributes.end(), data + 4));

    NAVO_FUZZ_CHECK(navo::SaveMemoryAttributes(mem, host, (navo::fuzz::ScratchDir() / "out.rwe").string()));
    const std::vector<uint8_t> written = navo::fuzz::ReadScratchFile("out.rwe");
    NAVO_FUZZ_CHECK(written.size() == kFileSize && std::equal(written.begin(), written.end(), data));
    return 0;
}

// The colour scheme file (.clr) through the colours dialog's Load: either it is taken
// without a message, the colours are the file's and a save writes its first 72 bytes
// back, or it is refused with one message and nothing changes.

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/headless_platform.h"
#include "fuzz_support.h"
#include "terminals/crt_colors_model.h"

namespace {

class QuietPlatform : public navo::HeadlessPlatform {
public:
    navo::MsgResult MessageBox(std::string_view, std::string_view, navo::MsgButtons, navo::MsgIcon) override {
        ++Boxes;
        return navo::MsgResult::Ok;
    }
    int Boxes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = navo::fuzz::WriteScratchFile("in.clr", data, size);
    QuietPlatform host;
    navo::CrtColorsModel model(host);
    model.ColorsCode = 3;
    model.Prepare();
    const navo::CrtPalette before = model.Palette;
    const uint32_t cursorBefore = model.CursorColor;

    model.LoadFile(path, "in.clr");
    const bool taken = host.Boxes == 0;
    NAVO_FUZZ_CHECK(taken == (size >= navo::kClrFileSize && data[0] == 0x34 && data[1] == 0xAB &&
                              data[2] == 0x89 && data[3] == 0xCE));
    if (!taken) {
        NAVO_FUZZ_CHECK(host.Boxes == 1);
        NAVO_FUZZ_CHECK(model.Palette == before && model.CursorColor == cursorBefore);
        NAVO_FUZZ_CHECK(model.ColorsName == "Inverse" && model.ColorsCode == 3);
        return 0;
    }
    NAVO_FUZZ_CHECK(model.ColorsName == "in.clr" && model.ColorsCode == 0);
    const std::string out = (navo::fuzz::ScratchDir() / "out.clr").string();
    model.SaveFile(out);
    NAVO_FUZZ_CHECK(host.Boxes == 0);
    std::ifstream in(out, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    NAVO_FUZZ_CHECK(written.size() == navo::kClrFileSize && std::equal(written.begin(), written.end(), data));
    return 0;
}

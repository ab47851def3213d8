// The panel file reader: any input is either taken or refused without a change to what
// it reads into; a taken file written back and read again gives the same bytes, with
// one record per panel and the count the file named.

#include "fuzz_support.h"
#include "iobus/hand_panel_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    navo::PanelsFile file;
    file.Width = 1;
    const navo::PanelsFileResult result = navo::ParsePanelsFile(std::span(data, size), file);
    if (result != navo::PanelsFileResult::Read) {
        NAVO_FUZZ_CHECK(file.Records.empty() && file.Width == 1 && file.Count == 0);
        return 0;
    }
    NAVO_FUZZ_CHECK(file.Records.size() == file.Count + 1u);
    const std::vector<uint8_t> written = navo::EncodePanelsFile(file);
    NAVO_FUZZ_CHECK(written.size() >= navo::kPanelsFileHeaderSize + file.Records.size() * navo::kPanelRecordFixedSize);
    navo::PanelsFile again;
    NAVO_FUZZ_CHECK(navo::ParsePanelsFile(written, again) == navo::PanelsFileResult::Read);
    NAVO_FUZZ_CHECK(again.Count == file.Count);
    NAVO_FUZZ_CHECK(navo::EncodePanelsFile(again) == written);
    // Written back, a file of the current layout is as long as the part that was read.
    if (size >= 4 && data[0] == 0x15 && data[1] == 0xA0 && data[2] == 0x36 && data[3] == 0x2F)
        NAVO_FUZZ_CHECK(written.size() <= size);
    return 0;
}

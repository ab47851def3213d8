// The S-record reader's parse step: an accepted file gives runs of bytes below 10000h and
// an execution address of four hex digits; a refusal names a line of the file.

#include "disassembler/memory_image.h"
#include "disassembler/text_file_lines.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, size);
    navo::ParsedImage image;
    const auto refusal = navo::ParseSRecords(file, image);
    if (refusal) {
        NAVO_FUZZ_CHECK(refusal->Line >= 1);
        NAVO_FUZZ_CHECK(static_cast<std::size_t>(refusal->Line) <= navo::SplitTextLines(file).size());
        return 0;
    }
    for (const navo::ImageChunk& chunk : image.Chunks) {
        NAVO_FUZZ_CHECK(!chunk.Bytes.empty() && chunk.Bytes.size() <= 252);
        NAVO_FUZZ_CHECK(chunk.Address >= 0 && chunk.Address + chunk.Bytes.size() <= 0x10000);
    }
    if (image.ExecutionAddress)
        NAVO_FUZZ_CHECK(navo::HexFieldValue(*image.ExecutionAddress) >= 0 && image.ExecutionAddress->size() == 4);
    return 0;
}

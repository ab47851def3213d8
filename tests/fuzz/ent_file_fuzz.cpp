// The .ent reader's parse step: every data line gives 16 bytes below 10000h, the
// execution line 1 to 4 hex digits; a refusal names a line of the file.

#include "disassembler/memory_image.h"
#include "disassembler/text_file_lines.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, size);
    navo::ParsedImage image;
    const auto refusal = navo::ParseEntFile(file, image);
    if (refusal) {
        NAVO_FUZZ_CHECK(refusal->Line >= 1);
        NAVO_FUZZ_CHECK(static_cast<std::size_t>(refusal->Line) <= navo::SplitTextLines(file).size());
        return 0;
    }
    NAVO_FUZZ_CHECK(image.Chunks.size() <= navo::SplitTextLines(file).size());
    for (const navo::ImageChunk& chunk : image.Chunks)
        NAVO_FUZZ_CHECK(chunk.Bytes.size() == 16 && chunk.Address >= 0 && chunk.Address + 16 <= 0x10000);
    if (image.ExecutionAddress) {
        const std::size_t digits = image.ExecutionAddress->size();
        NAVO_FUZZ_CHECK(digits >= 1 && digits <= 4 && navo::HexFieldValue(*image.ExecutionAddress) >= 0);
    }
    return 0;
}

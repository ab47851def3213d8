// The .ent reader's parse step: every data line gives 16 bytes below 10000h (the last one
// fewer when it runs past FFFFh, which ends the reading), an execution line at most four
// characters; a failure names a line of the file and ends the reading there.

#include "disassembler/memory_image.h"
#include "disassembler/text_file_lines.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, size);
    const navo::ParsedImage image = navo::ParseEntFile(file);
    const std::size_t lines = navo::SplitTextLines(file).size();
    NAVO_FUZZ_CHECK(image.Items.size() <= lines);
    if (image.End == navo::ImageEnd::Failure) {
        NAVO_FUZZ_CHECK(image.FailureLine >= 1 && static_cast<std::size_t>(image.FailureLine) <= lines);
        NAVO_FUZZ_CHECK(!image.FailureReason.empty());
        NAVO_FUZZ_CHECK(image.Items.size() < static_cast<std::size_t>(image.FailureLine));
    }
    for (std::size_t i = 0; i < image.Items.size(); ++i) {
        if (const auto* chunk = std::get_if<navo::ImageChunk>(&image.Items[i])) {
            const bool cut = i + 1 == image.Items.size() && image.End == navo::ImageEnd::PastEndOfMemory;
            NAVO_FUZZ_CHECK(cut ? chunk->Bytes.size() < 16 : chunk->Bytes.size() == 16);
            NAVO_FUZZ_CHECK(!chunk->Bytes.empty() && chunk->Address >= 0);
            NAVO_FUZZ_CHECK(chunk->Address + chunk->Bytes.size() <= 0x10000);
            NAVO_FUZZ_CHECK(!cut || chunk->Address + chunk->Bytes.size() == 0x10000);
        } else {
            NAVO_FUZZ_CHECK(std::get<navo::ImageExecution>(image.Items[i]).Text.size() <= 4);
        }
    }
    return 0;
}

// The S-record reader's parse step is never refused: what it stores lies below 10000h in
// runs of at most 252 bytes (an S1 record's count less its address and checksum), the
// execution address texts are at most four characters, and only data that runs past
// FFFFh ends the reading early.

#include "disassembler/memory_image.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const navo::ParsedImage image = navo::ParseSRecords(std::span<const uint8_t>(data, size));
    NAVO_FUZZ_CHECK(image.End != navo::ImageEnd::Failure);
    for (const navo::ImageItem& item : image.Items) {
        if (const auto* chunk = std::get_if<navo::ImageChunk>(&item)) {
            NAVO_FUZZ_CHECK(!chunk->Bytes.empty() && chunk->Bytes.size() <= 252);
            NAVO_FUZZ_CHECK(chunk->Address >= 0 && chunk->Address + chunk->Bytes.size() <= 0x10000);
        } else {
            NAVO_FUZZ_CHECK(std::get<navo::ImageExecution>(item).Text.size() <= 4);
        }
    }
    return 0;
}

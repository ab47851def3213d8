// The Intel hex reader's parse step: an accepted file gives runs of bytes that stay below
// 10000h and an execution address of four hex digits; a refusal names a line of the file.
// Without Load Code the records are not read at all (nothing to refuse there, nothing
// stored); without either option the file is never refused.

#include <string>

#include "disassembler/memory_image.h"
#include "disassembler/text_file_lines.h"
#include "fuzz_support.h"

namespace {

void CheckRefusal(const navo::ImageRefusal& refusal, std::span<const uint8_t> file) {
    NAVO_FUZZ_CHECK(refusal.Line >= 1);
    NAVO_FUZZ_CHECK(static_cast<std::size_t>(refusal.Line) <= navo::SplitTextLines(file).size());
    NAVO_FUZZ_CHECK(!refusal.Reason.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, size);
    navo::ParsedImage none;
    NAVO_FUZZ_CHECK(!navo::ParseIntelHex(file, false, false, none));
    NAVO_FUZZ_CHECK(none.Chunks.empty() && none.Symbols.empty() && !none.ExecutionAddress);

    navo::ParsedImage symbols;
    if (const auto refusal = navo::ParseIntelHex(file, false, true, symbols)) CheckRefusal(*refusal, file);
    else NAVO_FUZZ_CHECK(symbols.Chunks.empty() && !symbols.ExecutionAddress);

    navo::ParsedImage all;
    if (const auto refusal = navo::ParseIntelHex(file, true, true, all)) {
        CheckRefusal(*refusal, file);
        return 0;
    }
    for (const navo::ImageChunk& chunk : all.Chunks) {
        NAVO_FUZZ_CHECK(!chunk.Bytes.empty());
        NAVO_FUZZ_CHECK(chunk.Address >= 0 && chunk.Address + chunk.Bytes.size() <= 0x10000);
    }
    if (all.ExecutionAddress) NAVO_FUZZ_CHECK(navo::HexFieldValue(*all.ExecutionAddress) >= 0 &&
                                              all.ExecutionAddress->size() == 4);
    for (const navo::ImageSymbol& symbol : all.Symbols) NAVO_FUZZ_CHECK(symbol.Value >= 0 && symbol.Value <= 0xFFFF);
    return 0;
}

// The Intel hex reader's parse step is never refused: what it stores lies below 10000h in
// runs of at most 255 bytes, the execution address texts are at most four characters, and
// only data that runs past FFFFh ends the reading early. Without Load Code nothing is
// stored and no execution address given; without Load Symbols no symbol is read; the one
// option does not change what the other reads.

#include <string>

#include "disassembler/memory_image.h"
#include "fuzz_support.h"

namespace {

template <typename T>
std::vector<T> ItemsOf(const navo::ParsedImage& image) {
    std::vector<T> items;
    for (const navo::ImageItem& item : image.Items)
        if (const T* found = std::get_if<T>(&item)) items.push_back(*found);
    return items;
}

bool SameChunks(const std::vector<navo::ImageChunk>& a, const std::vector<navo::ImageChunk>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Address != b[i].Address || a[i].Bytes != b[i].Bytes) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> file(data, size);
    const navo::ParsedImage none = navo::ParseIntelHex(file, false, false);
    NAVO_FUZZ_CHECK(none.Items.empty() && none.End == navo::ImageEnd::FileEnd);

    const navo::ParsedImage symbols = navo::ParseIntelHex(file, false, true);
    NAVO_FUZZ_CHECK(symbols.End == navo::ImageEnd::FileEnd);
    NAVO_FUZZ_CHECK(ItemsOf<navo::ImageSymbol>(symbols).size() == symbols.Items.size());

    const navo::ParsedImage code = navo::ParseIntelHex(file, true, false);
    NAVO_FUZZ_CHECK(ItemsOf<navo::ImageSymbol>(code).empty());

    const navo::ParsedImage all = navo::ParseIntelHex(file, true, true);
    NAVO_FUZZ_CHECK(all.End != navo::ImageEnd::Failure && all.End == code.End);
    const std::vector<navo::ImageChunk> chunks = ItemsOf<navo::ImageChunk>(all);
    NAVO_FUZZ_CHECK(SameChunks(chunks, ItemsOf<navo::ImageChunk>(code)));
    for (const navo::ImageChunk& chunk : chunks) {
        NAVO_FUZZ_CHECK(!chunk.Bytes.empty() && chunk.Bytes.size() <= 255);
        NAVO_FUZZ_CHECK(chunk.Address >= 0 && chunk.Address + chunk.Bytes.size() <= 0x10000);
    }
    for (const navo::ImageExecution& execution : ItemsOf<navo::ImageExecution>(all))
        NAVO_FUZZ_CHECK(execution.Text.size() <= 4);
    for (const navo::ImageSymbol& symbol : ItemsOf<navo::ImageSymbol>(all))
        NAVO_FUZZ_CHECK(symbol.Value >= 0 && symbol.Value <= 0xFFFF);
    // Symbol lines come and go with Load Symbols alone, in the same order.
    const std::vector<navo::ImageSymbol> read = ItemsOf<navo::ImageSymbol>(all);
    const std::vector<navo::ImageSymbol> alone = ItemsOf<navo::ImageSymbol>(symbols);
    if (all.End == navo::ImageEnd::FileEnd) {
        NAVO_FUZZ_CHECK(read.size() == alone.size());
    } else {
        NAVO_FUZZ_CHECK(read.size() <= alone.size());
    }
    for (std::size_t i = 0; i < read.size() && i < alone.size(); ++i)
        NAVO_FUZZ_CHECK(read[i].Name == alone[i].Name && read[i].Value == alone[i].Value);
    return 0;
}

/*
 * Carries out a whole block transfer in one call from the values in the DMA registers, and returns
 * those registers to their idle values on reset. Source and destination share one bank rule,
 * applied again for every byte.
 */
#include "iobus/block_move_dma.h"

namespace navo {

void RunBlockMove(BlockMoveDMA& dma, BankedMemory& mem) {
    dma.DMADone = 0;
    const uint32_t count = dma.DMACount & 0xFFFF;
    const uint32_t n = count == 0 ? 0x10000 : count;
    const bool commonRule = dma.DMAMode >= DMACopyCommon && dma.DMAMode <= DMAFillSourceCommon;
    // The order of the tests matters: 255 follows the current mapping even in the common modes.
    // Otherwise bank 0x13 is cut to 3, or becomes 0 at or above the common start in modes 4 to 6.
    auto bankOf = [&](uint8_t bank, uint32_t address) {
        if (bank == kDMACurrentBank) return mem.BankOfAddress(address);
        if (commonRule && address >= mem.CommonStartAddress()) return 0;
        return bank & 0x0F;
    };
    auto source = [&](uint32_t i) -> uint8_t& {
        // Addresses wrap at 64 KB: source 0xFFFE with i = 3 reads 0x0001.
        const uint32_t a = (dma.DMASource + i) & 0xFFFF;
        return mem.At(a, bankOf(dma.DMASourceBank, a));
    };
    auto destination = [&](uint32_t i) -> uint8_t& {
        const uint32_t a = (dma.DMADestination + i) & 0xFFFF;
        return mem.At(a, bankOf(dma.DMADestinationBank, a));
    };
    switch (dma.DMAMode) {
        case DMACopy:
        case DMACopyCommon:
            // Byte by byte in ascending order, so an overlapping copy repeats its first bytes.
            for (uint32_t i = 0; i < n; ++i) destination(i) = source(i);
            break;
        case DMAFillDestination:
        case DMAFillDestinationCommon:
            for (uint32_t i = 0; i < n; ++i) destination(i) = dma.DMAFill;
            break;
        case DMAFillSource:
        case DMAFillSourceCommon:
            for (uint32_t i = 0; i < n; ++i) source(i) = dma.DMAFill;
            break;
        // Mode 0 or one above 6 moves nothing, yet still ends as done.
        default: break;
    }
    dma.DMADone = 1;
}

void ResetBlockMoveDMA(BlockMoveDMA& dma) {
    dma.DMASourceBank = kDMACurrentBank;
    dma.DMADestinationBank = kDMACurrentBank;
    dma.DMADone = 1;
    dma.DMASource = 0;
    dma.DMADestination = 0;
    dma.DMAFill = 0;
    dma.DMACount = 0;
}

}  // namespace navo

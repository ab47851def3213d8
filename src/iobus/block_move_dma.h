#pragma once
// The block-move DMA: copies or fills up to 64 KB of memory across banks in one go,
// directly in memory (no time, no write protection, no watch points).

#include <cstdint>

#include "core/banked_memory.h"

namespace navo {

enum DMAModes : uint8_t {
    DMANothing = 0,
    DMACopy = 1,              // source to destination
    DMAFillDestination = 2,
    DMAFillSource = 3,
    DMACopyCommon = 4,        // the same three with the common-area bank rule
    DMAFillDestinationCommon = 5,
    DMAFillSourceCommon = 6,
};

// A bank value of 255 means the bank that the current mapping selects.
inline constexpr uint8_t kDMACurrentBank = 255;

struct BlockMoveDMA {
    uint8_t DMAMode = 0;
    uint8_t DMADone = 1;       // 0 while a transfer runs, 1 when finished
    uint8_t DMAFill = 0;
    uint8_t DMASourceBank = kDMACurrentBank;
    uint8_t DMADestinationBank = kDMACurrentBank;
    uint32_t DMASource = 0;       // 16 bits used
    uint32_t DMADestination = 0;  // 16 bits used
    uint32_t DMACount = 0;        // 16 bits used; 0 means 65536
};

// Performs the transfer that the registers describe; the registers are not advanced.
void RunBlockMove(BlockMoveDMA& dma, BankedMemory& mem);

// Machine reset: banks 255, done, addresses, fill and count 0; the mode is kept.
void ResetBlockMoveDMA(BlockMoveDMA& dma);

}  // namespace navo

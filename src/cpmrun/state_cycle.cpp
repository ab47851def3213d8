#include "cpmrun/state_cycle.h"

#include <algorithm>

namespace navo::cpmrun {

namespace {
constexpr uint32_t kMostBackoff = 1u << 12;
}  // namespace

void StateCycle::Mark() {
    reference_ = Take();
    marked_ = true;
    hashed_ = false;
}

void StateCycle::Clear() {
    marked_ = false;
    hashed_ = false;
    hashSkip_ = 0;
    hashBackoff_ = 1;
}

StateCycle::Registers StateCycle::Take() const {
    return {m_.Cpu, m_.Ints.IFF1, m_.Ints.IFF2, m_.Ints.EIDelay};
}

uint64_t StateCycle::MemoryHash() const {
    // FNV-1a over the 64 KiB the processor sees, eight bytes at a time.
    uint64_t hash = 14695981039346656037ull;
    for (uint32_t a = 0; a < 0x10000; a += 8) {
        uint64_t word = 0;
        for (uint32_t i = 0; i < 8; ++i) word |= uint64_t{m_.Mem.Read(static_cast<uint16_t>(a + i))} << (8 * i);
        hash = (hash ^ word) * 1099511628211ull;
    }
    return hash;
}

bool StateCycle::Returned() {
    // PC and R first: where a state differs, they mostly do.
    if (!marked_ || m_.Cpu.RegPC != reference_.Cpu.RegPC || m_.Cpu.RegR != reference_.Cpu.RegR ||
        !(Take() == reference_))
        return false;
    if (hashSkip_ > 0) {
        --hashSkip_;
        return false;
    }
    const uint64_t hash = MemoryHash();
    if (hashed_ && hash == hash_) return true;
    // The reference's memory was not hashed, or has changed since: the state now becomes the
    // reference (its registers are the reference's), and the next matches are hashed ever
    // more rarely.
    if (hashed_) {
        hashSkip_ = hashBackoff_;
        hashBackoff_ = std::min(hashBackoff_ * 2, kMostBackoff);
    }
    hashed_ = true;
    hash_ = hash;
    return false;
}

}  // namespace navo::cpmrun

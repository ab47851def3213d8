#include "cpmrun/state_cycle.h"

#include <bit>

namespace navo::cpmrun {

void StateCycle::Mark() {
    reference_ = Take();
    seen_[0] = {MemoryHash(), m_.Cpu.RegR};
    seenCount_ = 1;
    matches_ = 0;
    marked_ = true;
}

void StateCycle::Clear() { marked_ = false; }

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

bool StateCycle::Returned(bool withR) {
    // PC, R and the main pairs first: where a state differs, they mostly do.
    const CpuState& c = m_.Cpu;
    const CpuState& was = reference_.Cpu;
    if (!marked_ || c.RegPC != was.RegPC || (withR && c.RegR != was.RegR) || c.HL() != was.HL() ||
        c.DE() != was.DE() || c.BC() != was.BC() || c.AF() != was.AF())
        return false;
    Registers now = Take();
    if (!withR) now.Cpu.RegR = reference_.Cpu.RegR;
    if (!(now == reference_)) return false;
    // The registers came back: memory is hashed at the 1st, 2nd, 4th, 8th ... such match.
    if (!std::has_single_bit(++matches_)) return false;
    const uint64_t hash = MemoryHash();
    const uint8_t r = m_.Cpu.RegR;
    for (uint32_t i = 0; i < seenCount_; ++i)
        if (seen_[i].Hash == hash && (!withR || seen_[i].R == r)) return true;
    if (seenCount_ < seen_.size()) seen_[seenCount_++] = {hash, r};
    return false;
}

}  // namespace navo::cpmrun

#pragma once
// Whether the machine has come back to a state it was in: the processor's registers, its
// interrupt flip-flops and mode, and the 64 KiB of memory it sees. A guest whose state comes
// back, where nothing from outside can change it, goes the same way round for ever; one whose
// state only seems to come back (a count kept in memory) is never taken for one.
//
// The refresh register R counts on at every instruction fetch, and the guest sees it only
// through LD A,R. It is compared where the caller says the guest reads it (a count kept in
// R); elsewhere a loop's state comes back at its first pass, whatever R holds.
//
// Memory is hashed when the reference is taken, and then only where the registers agree with
// the reference's: at the 1st, 2nd, 4th, 8th ... such match, each hash compared with all the
// earlier ones. So a state whose memory comes back with its registers is found at the first
// match, and one whose memory comes back after n matches (a count in memory that comes
// round, a routine called several times a pass with a different return address on the stack)
// where n divides the gap between two of those (every power of two, 3, 6, 7, 12, 14, 15 ...);
// while it never comes back (a loop that moves data), a hash costs once per doubling.

#include <array>
#include <cstdint>

#include "core/cpu_state.h"
#include "core/machine.h"

namespace navo::cpmrun {

class StateCycle {
public:
    explicit StateCycle(const Machine& m) : m_(m) {}

    // The state now becomes the reference (its memory hashed).
    void Mark();
    // No reference.
    void Clear();
    bool Marked() const { return marked_; }
    // Whether the state now is the reference's; R compared only `withR`.
    bool Returned(bool withR);

private:
    struct Registers {
        CpuState Cpu;
        uint8_t Iff1 = 0, Iff2 = 0;
        bool EIDelay = false;
        bool operator==(const Registers&) const = default;
    };
    Registers Take() const;
    uint64_t MemoryHash() const;

    const Machine& m_;
    Registers reference_{};
    bool marked_ = false;
    // The memory hashed at the reference and at the matches since, with R as it stood.
    struct Seen {
        uint64_t Hash = 0;
        uint8_t R = 0;
    };
    std::array<Seen, 48> seen_{};
    uint32_t seenCount_ = 0;
    uint64_t matches_ = 0;  // of the registers since the reference
};

}  // namespace navo::cpmrun

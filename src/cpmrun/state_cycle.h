#pragma once
// Whether the machine has come back to a state it was in: the processor's registers (the
// refresh register R too, which counts on at every instruction fetch), its interrupt
// flip-flops and mode, and the 64 KiB of memory it sees. A guest whose state comes back,
// where nothing from outside can change it, goes the same way round for ever; one whose
// state only seems to come back (a count kept in R, or in memory) is never taken for one.
//
// Memory is hashed only when the registers agree with the reference's, and ever more rarely
// while they agree and memory differs (a loop that moves data with the same registers).

#include <cstdint>

#include "core/cpu_state.h"
#include "core/machine.h"

namespace navo::cpmrun {

class StateCycle {
public:
    explicit StateCycle(const Machine& m) : m_(m) {}

    // The state now becomes the reference.
    void Mark();
    // No reference; the hashing's back-off starts over.
    void Clear();
    bool Marked() const { return marked_; }
    // Whether the state now is the reference's.
    bool Returned();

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
    bool hashed_ = false;     // the reference's memory is hashed
    uint64_t hash_ = 0;
    uint32_t hashSkip_ = 0;   // register matches still to pass by unhashed
    uint32_t hashBackoff_ = 1;
};

}  // namespace navo::cpmrun

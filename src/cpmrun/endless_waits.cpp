#include "cpmrun/endless_waits.h"

#include <algorithm>

namespace navo {

namespace {
constexpr uint32_t kMostBackoff = 1u << 12;
}  // namespace

void EndlessWaits::InputLooking(int device) {
    const uint64_t now = accesses_;
    const bool turn = now == lastAccess_ && device == lastDevice_;
    // Accesses between the last look's and this one's, besides writes that led nowhere.
    const uint64_t others = now > lastAccess_ ? now - lastAccess_ - 1 - std::min(quiet_, now - lastAccess_ - 1) : 0;
    if (looks_ == 0 || others != 0 || lastAccess_ > now) {
        looks_ = 0;
        idle_ = 0;
        devices_ = 0;
        cycled_ = false;
        over_ = false;
        referenceLook_ = 0;
        hashBackoff_ = 1;
        hashSkip_ = 0;
    } else if (turn) {
        cycled_ = true;  // nothing runs while an input wait holds its instruction
    } else if (!cycled_ && now != lastAccess_ && Cycles()) {
        // Looks within one access (a status port that shows several devices) see one state.
        cycled_ = true;
    }
    ++looks_;
    devices_ |= Bit(device);
    if (looks_ == (referenceLook_ == 0 ? kCompareFrom : 2 * referenceLook_)) {
        reference_ = Take();
        referenceLook_ = looks_;
        referenceHashed_ = false;
    }
    lastAccess_ = now;
    lastDevice_ = device;
    quiet_ = 0;
}

void EndlessWaits::InputLooked(int, bool ready) {
    if (ready) {
        looks_ = 0;  // a byte found: the next look begins a span of its own
        return;
    }
    if (!cycled_ || over_) return;
    if (SpanCanArrive()) {
        if (hooks_.Idle) hooks_.Idle(++idle_);
        return;
    }
    if (hooks_.MachineMoves && hooks_.MachineMoves()) return;  // a timer or an interrupt may move it
    over_ = true;
    if (hooks_.Ended) hooks_.Ended(devices_);
}

bool EndlessWaits::SpanCanArrive() const {
    for (int d = 0; d < 16; ++d)
        if ((devices_ & Bit(d)) != 0 && hooks_.CanArrive && hooks_.CanArrive(d)) return true;
    return false;
}

EndlessWaits::Registers EndlessWaits::Take() const {
    const CpuState& c = m_.Cpu;
    Registers r;
    r.Bytes = {c.RegC,    c.RegB,    c.RegE,    c.RegD,    c.RegL,    c.RegH,    c.RegF,    c.RegA,   c.RegAltC,
               c.RegAltB, c.RegAltE, c.RegAltD, c.RegAltL, c.RegAltH, c.RegAltF, c.RegAltA, c.RegI};
    r.Words = {c.RegSP, c.RegPC, c.RegIX, c.RegIY};
    r.Iff = static_cast<uint8_t>((m_.Ints.IFF1 != 0 ? 1 : 0) | (m_.Ints.IFF2 != 0 ? 2 : 0) | (c.InterruptMode << 2));
    return r;
}

uint64_t EndlessWaits::MemoryHash() const {
    // FNV-1a over the 64 KiB the processor sees, eight bytes at a time.
    uint64_t hash = 14695981039346656037ull;
    for (uint32_t a = 0; a < 0x10000; a += 8) {
        uint64_t word = 0;
        for (uint32_t i = 0; i < 8; ++i) word |= uint64_t{m_.Mem.Read(static_cast<uint16_t>(a + i))} << (8 * i);
        hash = (hash ^ word) * 1099511628211ull;
    }
    return hash;
}

bool EndlessWaits::Cycles() {
    if (referenceLook_ == 0 || !(Take() == reference_)) return false;
    if (hashSkip_ > 0) {
        --hashSkip_;
        return false;
    }
    const uint64_t hash = MemoryHash();
    if (referenceHashed_ && hash == referenceHash_) return true;
    // The reference's memory was not hashed, or has changed since: this look becomes the
    // reference, and the next matches are hashed ever more rarely.
    if (referenceHashed_) {
        hashSkip_ = hashBackoff_;
        hashBackoff_ = std::min(hashBackoff_ * 2, kMostBackoff);
    }
    referenceHashed_ = true;
    referenceHash_ = hash;
    return false;
}

}  // namespace navo

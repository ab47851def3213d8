#include "cpmrun/endless_waits.h"

#include <algorithm>

namespace navo {

namespace {
constexpr uint32_t kMostBackoff = 1u << 12;
}  // namespace

void EndlessWaits::InputLooking(int device) {
    const uint64_t now = accesses_;
    const uint64_t nowhere = m_.AccessesLedNowhere;
    const bool turn = now == lastAccess_ && device == lastDevice_;
    // Accesses between the last look's and this one's, besides those that led nowhere.
    const uint64_t between = now > lastAccess_ ? now - lastAccess_ - 1 : 0;
    const uint64_t others = between - std::min(between, nowhere - lastNowhere_);
    // Interrupts were on at an instruction since the last look: on now, or turned on between.
    const bool on = m_.Ints.IFF1 != 0 || m_.Ints.Enables != lastEnables_;
    if (looks_ == 0 || others != 0 || lastAccess_ > now) {
        looks_ = 0;
        idle_ = 0;
        devices_ = 0;
        cycled_ = false;
        over_ = false;
        answered_ = false;
        interruptsOn_ = m_.Ints.IFF1 != 0;
        referenceLook_ = 0;
        hashBackoff_ = 1;
        hashSkip_ = 0;
    } else {
        interruptsOn_ = interruptsOn_ || on;
        if (turn) {
            cycled_ = true;  // nothing runs while an input wait holds its instruction
        } else if (!cycled_ && now != lastAccess_ && Cycles()) {
            // Looks within one access (a status port that shows several devices) see one state.
            cycled_ = true;
        }
    }
    held_ = turn;
    ++looks_;
    devices_ |= Bit(device);
    if (looks_ == (referenceLook_ == 0 ? kCompareFrom : 2 * referenceLook_)) {
        reference_ = Take();
        referenceLook_ = looks_;
        referenceHashed_ = false;
    }
    lastAccess_ = now;
    lastNowhere_ = nowhere;
    lastEnables_ = m_.Ints.Enables;
    lastDevice_ = device;
}

void EndlessWaits::InputLooked(int, bool ready) {
    if (ready) {
        looks_ = 0;  // a byte found: the next look begins a span of its own
        return;
    }
    if (!cycled_ || over_) return;
    switch (SpanReach()) {
        case Reach::Clock: return;  // a timer or an interrupt may move it
        case Reach::Host:
            if (hooks_.Idle) hooks_.Idle(++idle_);
            return;
        case Reach::Nothing: break;
    }
    over_ = true;
    if (hooks_.Ended) hooks_.Ended(devices_);
}

Reach EndlessWaits::SpanReach() {
    const Asked now{devices_, held_, interruptsOn_, hooks_.Epoch ? hooks_.Epoch() : 0};
    if (!answered_ || !(now == asked_)) {
        asked_ = now;
        answered_ = true;
        reach_ = hooks_.CanReach ? hooks_.CanReach(devices_, held_, interruptsOn_) : Reach::Nothing;
    }
    return reach_;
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

#include "cpmrun/guest_waits.h"

#include <algorithm>

namespace navo {

void GuestWaits::InputLooking(int device, uint64_t shown) {
    Look(device, shown);
    devices_ |= Bit(device);
    if (trying_) tryDevices_ |= Bit(device);
}

void GuestWaits::OutputDraining(int device) {
    if (trying_) tryDrains_ |= Bit(device);
    // Within the read of an input look, that look waits for the output too; a byte it found
    // ended the span.
    if (accesses_ == lastAccess_) {
        if (looks_ > 0) drains_ |= Bit(device);
        return;
    }
    Look(device, 0);
    drains_ |= Bit(device);
    Judge();
}

void GuestWaits::Look(int device, uint64_t shown) {
    const uint64_t now = accesses_;
    const uint64_t nowhere = m_.AccessesLedNowhere;
    const bool sameAccess = now == lastAccess_;
    if (!sameAccess) ++lookAccesses_;
    const bool held = hooks_.HeldFor && hooks_.HeldFor() == device;
    // Accesses between the last look's and this one's, besides those that led nowhere.
    const uint64_t between = now > lastAccess_ ? now - lastAccess_ - 1 : 0;
    const uint64_t others = between - std::min(between, nowhere - lastNowhere_);
    // Interrupts were on at an instruction since the last look: on now, or turned on between.
    const bool on = m_.Ints.IFF1 != 0 || m_.Ints.Enables != lastEnables_;
    if (looks_ == 0 || others != 0 || lastAccess_ > now) {
        looks_ = 0;
        idle_ = 0;
        devices_ = 0;
        drains_ = 0;
        shown_ = 0;
        cycled_ = false;
        over_ = false;
        interruptsOn_ = m_.Ints.IFF1 != 0;
        markedLook_ = 0;
        spanCycle_.Clear();
    } else {
        interruptsOn_ = interruptsOn_ || on;
        if (held) {
            cycled_ = true;  // nothing runs while an input wait holds its instruction
        } else if (!cycled_ && !sameAccess && spanCycle_.Returned(true)) {
            cycled_ = true;
        }
    }
    held_ = held;
    ++looks_;
    shown_ |= shown;
    if (looks_ == (markedLook_ == 0 ? kCompareFrom : 2 * markedLook_)) {
        spanCycle_.Mark();
        markedLook_ = looks_;
    }
    lastAccess_ = now;
    lastNowhere_ = nowhere;
    lastEnables_ = m_.Ints.Enables;
    if (trying_) tryShown_ |= shown;
}

void GuestWaits::InputLooked(int, bool ready) {
    if (ready) {
        looks_ = 0;  // a byte found: the next look begins a span of its own
        tryFound_ = true;
        return;
    }
    Judge();
}

void GuestWaits::Judge() {
    if (!cycled_ || over_) return;
    const Wait w{Wait::Kind::Looks, devices_, held_, interruptsOn_, shown_, drains_};
    switch (ReachOf(w)) {
        case Reach::Clock: return;  // a timer or an interrupt may move it
        case Reach::Host:
            if (hooks_.Idle) hooks_.Idle(++idle_);
            return;
        case Reach::Nothing: break;
    }
    over_ = true;
    End(w);
}

bool GuestWaits::Waiting() const {
    return (hooks_.Halted && hooks_.Halted()) || (hooks_.HeldFor && hooks_.HeldFor() >= 0);
}

bool GuestWaits::HaltIdle(bool& first) {
    if (!hooks_.Halted || !hooks_.Halted()) {
        haltSeen_ = false;
        return false;
    }
    const HaltAt at{m_.Cpu.RegPC, m_.Ints.Enables};
    first = !haltSeen_ || !(at == haltAt_);
    haltSeen_ = true;
    haltAt_ = at;
    return ReachOf(HaltWait()) == Reach::Host;
}

bool GuestWaits::AtHalt() {
    if (!hooks_.Halted || !hooks_.Halted()) return false;
    if (const Wait w = HaltWait(); ReachOf(w) == Reach::Nothing) End(w);
    return true;
}

Reach GuestWaits::ReachOf(const Wait& w) {
    // The requests matter to the answer only as one the processor would take with the wait's
    // interrupts.
    const uint8_t requests = RequestWaits(m_.Ints, w.InterruptsOn) ? 1 : 0;
    const Asked now{w, hooks_.Epoch ? hooks_.Epoch() : 0, Generation(), requests};
    if (!answered_ || !(now == asked_)) {
        asked_ = now;
        answered_ = true;
        reach_ = hooks_.CanReach ? hooks_.CanReach(w) : Reach::Nothing;
    }
    return reach_;
}

void GuestWaits::End(const Wait& w) {
    // A halt or loop of no looks waits for the bytes that would raise an interrupt it takes.
    const uint16_t devices = w.Of == Wait::Kind::Looks || w.Devices != 0 || !hooks_.ReceiveWaits
                                 ? w.Devices
                                 : hooks_.ReceiveWaits(w.InterruptsOn);
    if (devices != 0) {
        if (hooks_.Ended) hooks_.Ended(devices);
    } else if (hooks_.Stuck) {
        hooks_.Stuck(w.Of);
    }
}

uint64_t GuestWaits::BetweenSlices(uint64_t slice) {
    if (trying_) return Step(slice);  // a halt shows as a loop: told apart once found
    if (AtHalt()) return slice;
    if (skip_ > 0) {
        --skip_;
        return slice;
    }
    const bool wanted = hooks_.Wanted && hooks_.Wanted();
    if (!wanted && ReachOf({Wait::Kind::Loop, 0, false, m_.Ints.IFF1 != 0}) != Reach::Nothing) return slice;
    StartTry();
    return 1;
}

void GuestWaits::StartTry() {
    trying_ = true;
    tryFound_ = false;
    tryOn_ = m_.Ints.IFF1 != 0;
    tryDevices_ = 0;
    tryDrains_ = 0;
    tryShown_ = 0;
    tryGeneration_ = Generation();
    tryEnables_ = m_.Ints.Enables;
    tryPC_ = m_.Cpu.RegPC;
    readsR_ = ReadsRNext();
    followed_ = 0;
    loopCycle_.Clear();
    loopCycle_.Mark();
}

bool GuestWaits::ReadsRNext() const {
    // LD A,R (ED 5F) is the one instruction that shows R to the guest; after DD or FD the ED
    // is no prefix (the pair ends there), and the 8080 has no R.
    constexpr uint8_t kPrefixED = 0xED, kLdAR = 0x5F;
    const uint16_t pc = m_.Cpu.RegPC;
    return m_.InstructionSet == InstructionSetZ80 && m_.Mem.Read(pc) == kPrefixED &&
           m_.Mem.Read(static_cast<uint16_t>(pc + 1)) == kLdAR;
}

uint64_t GuestWaits::Step(uint64_t slice) {
    // Only a turn can show the loop: what would keep it from waiting is asked there.
    if (m_.Cpu.RegPC == tryPC_) {
        // A byte found, or a port access that is no look and leads somewhere: no loop that waits.
        if (tryFound_ || Generation() != tryGeneration_) {
            FailTry();
            return slice;
        }
        // Interrupts on at a turn, or turned on since the try began.
        tryOn_ = tryOn_ || m_.Ints.IFF1 != 0 || m_.Ints.Enables != tryEnables_;
        if (loopCycle_.Returned(readsR_)) {
            trying_ = false;
            Found();
            return slice;
        }
    }
    if (++followed_ >= kLoopInstructions) {
        FailTry();
        return slice;
    }
    readsR_ = readsR_ || ReadsRNext();
    return 1;
}

void GuestWaits::FailTry() {
    trying_ = false;
    skip_ = backoff_;
    backoff_ = std::min(backoff_ * 2, kMostSkips);
}

void GuestWaits::Found() {
    if (AtHalt()) return;
    if (hooks_.Wanted && hooks_.Wanted()) {
        skip_ = 0;
        backoff_ = 1;
        if (hooks_.Found) hooks_.Found();
        return;
    }
    const Wait w{Wait::Kind::Loop, tryDevices_, false, tryOn_, tryShown_, tryDrains_};
    if (ReachOf(w) == Reach::Nothing) {
        End(w);
        return;
    }
    // It waits for what can still come: asked again after a while.
    FailTry();
}

}  // namespace navo

#include "core/interrupts.h"

namespace navo {

namespace {
constexpr bool IsChained(int16_t ackMode) { return ackMode == AckChained || ackMode == AckChainedEnabled; }
constexpr bool Qualifies(const InterruptStub& s) {
    return s.Enabled && !IsChained(s.AckMode) && s.Pending && !s.Masked;
}
}  // namespace

InterruptController::InterruptController() {
    InterruptStubs[0].VectorResetValue = 0x66;
    InterruptStubs[0].AckModeResetValue = AckDuringIntAck;
    ResetInterrupts(*this);
}

void ResetInterrupts(InterruptController& ic) {
    for (int i = 0; i < kInterruptStubCount; ++i) {
        InterruptStub& s = ic.InterruptStubs[i];
        s.Enabled = (i == 0);
        s.Pending = false;
        s.InService = false;
        s.Masked = false;
        s.AckMode = s.AckModeResetValue;
        s.Vector = s.VectorResetValue;
    }
}

bool AnyInterruptPending(const InterruptController& ic) {
    for (int i = 1; i < kInterruptStubCount; ++i)
        if (Qualifies(ic.InterruptStubs[i])) return true;
    return false;
}

bool ChainedRequest(InterruptController& ic, int target) {
    for (InterruptStub& s : ic.InterruptStubs) {
        if (s.AckMode == AckChainedEnabled) s.Enabled = true;
        if (IsChained(s.AckMode) && s.Vector == target && !s.Masked && s.Pending && s.Enabled) return true;
    }
    return false;
}

void SetInterruptRequest(InterruptController& ic, int stub, bool request) {
    if (!IsValidStub(stub)) return;
    InterruptStub& s = ic.InterruptStubs[stub];
    s.Pending = ChainedRequest(ic, stub) || request;
    if (s.AckMode != AckDuringReti && !s.Pending) s.InService = false;

    // Follow the chain; a vector beyond the 64 stubs ends it, as does a loop after 63 steps.
    int current = stub;
    for (int step = 0; step < 63 && IsChained(ic.InterruptStubs[current].AckMode); ++step) {
        const int next = ic.InterruptStubs[current].Vector;
        if (!IsValidStub(next)) break;
        InterruptStub& n = ic.InterruptStubs[next];
        n.Pending = ChainedRequest(ic, next);
        if (n.AckMode != AckDuringReti && !n.Pending) n.InService = false;
        current = next;
    }
    ic.IntPending = AnyInterruptPending(ic);
}

void SetInterruptEnable(InterruptController& ic, int stub, bool enable) {
    if (!IsValidStub(stub)) return;
    InterruptStub& s = ic.InterruptStubs[stub];
    if (stub == 0) {
        s.Enabled = true;
        return;
    }
    if (s.Enabled == enable) return;
    s.Enabled = enable;
    SetInterruptRequest(ic, stub, s.Pending);
}

uint8_t InterruptAcknowledge(InterruptController& ic, int interruptMode, bool* accepted) {
    uint8_t vector = 0;
    bool found = false;
    for (int i = 1; i < kInterruptStubCount; ++i) {
        InterruptStub& s = ic.InterruptStubs[i];
        if (!Qualifies(s)) continue;
        vector = s.Vector;
        found = true;
        if (s.AckMode == AckDuringIntAck) {
            s.InService = false;
            SetInterruptRequest(ic, i, false);
        } else {
            s.InService = true;
        }
        break;
    }
    if (accepted != nullptr) *accepted = found;
    return interruptMode == 1 ? 0x38 : vector;
}

void FinishInterruptOnReti(InterruptController& ic) {
    for (int i = 0; i < kInterruptStubCount; ++i) {
        InterruptStub& s = ic.InterruptStubs[i];
        if (s.InService && s.AckMode == AckDuringReti) {
            SetInterruptRequest(ic, i, false);
            s.InService = false;
            return;
        }
    }
}

void FinishInterruptOnRetn(InterruptController& ic) {
    InterruptStub& nmi = ic.InterruptStubs[0];
    if (nmi.InService && nmi.AckMode == AckDuringReti) {
        nmi.Pending = false;
        nmi.InService = false;
    }
}

}  // namespace navo

#include "core/interrupts.h"

#include <bit>

namespace navo {

InterruptController::InterruptController() {
    InterruptStubs[0].VectorResetValue = 0x66;
    InterruptStubs[0].AckModeResetValue = AckDuringIntAck;
    ResetInterrupts(*this);
}

InterruptController& InterruptController::operator=(const InterruptController& other) {
    for (int i = 0; i < kInterruptStubCount; ++i) InterruptStubs[i] = other.InterruptStubs[i];
    IFF1 = other.IFF1;
    IFF2 = other.IFF2;
    EIDelay = other.EIDelay;
    Enables = other.Enables;
    qualifying_ = other.qualifying_;
    return *this;
}

int InterruptController::FirstQualifying() const {
    return qualifying_ == 0 ? -1 : std::countr_zero(qualifying_);
}

void InterruptController::Refresh(int stub) {
    if (stub == 0) return;  // the NMI is no maskable request
    const uint64_t bit = uint64_t{1} << stub;
    qualifying_ = InterruptStubs[stub].Qualifies() ? qualifying_ | bit : qualifying_ & ~bit;
}

void InterruptController::SetPending(int stub, bool pending) {
    if (!IsValidStub(stub)) return;
    InterruptStubs[stub].pending_ = pending;
    Refresh(stub);
}

void InterruptController::SetEnabled(int stub, bool enabled) {
    if (!IsValidStub(stub)) return;
    InterruptStubs[stub].enabled_ = enabled;
    Refresh(stub);
}

void InterruptController::SetMasked(int stub, bool masked) {
    if (!IsValidStub(stub)) return;
    InterruptStubs[stub].masked_ = masked;
    Refresh(stub);
}

void InterruptController::SetAckMode(int stub, int16_t ackMode) {
    if (!IsValidStub(stub)) return;
    InterruptStubs[stub].ackMode_ = ackMode;
    Refresh(stub);
}

void InterruptController::ResetStubs() {
    for (int i = 0; i < kInterruptStubCount; ++i) {
        InterruptStub& s = InterruptStubs[i];
        s.enabled_ = (i == 0);
        s.pending_ = false;
        s.InService = false;
        s.masked_ = false;
        s.ackMode_ = s.AckModeResetValue;
        s.Vector = s.VectorResetValue;
    }
    qualifying_ = 0;
}

void ResetInterrupts(InterruptController& ic) { ic.ResetStubs(); }

bool AnyInterruptPending(const InterruptController& ic) {
    for (int i = 1; i < kInterruptStubCount; ++i)
        if (ic.InterruptStubs[i].Qualifies()) return true;
    return false;
}

bool ChainedRequest(InterruptController& ic, int target) {
    for (int i = 0; i < kInterruptStubCount; ++i) {
        const InterruptStub& s = ic.InterruptStubs[i];
        if (s.AckMode() == AckChainedEnabled) ic.SetEnabled(i, true);
        if (IsChained(s.AckMode()) && s.Vector == target && !s.Masked() && s.Pending() && s.Enabled()) return true;
    }
    return false;
}

void SetInterruptRequest(InterruptController& ic, int stub, bool request) {
    if (!IsValidStub(stub)) return;
    ic.SetPending(stub, ChainedRequest(ic, stub) || request);
    InterruptStub& s = ic.InterruptStubs[stub];
    if (s.AckMode() != AckDuringReti && !s.Pending()) s.InService = false;

    // Follow the chain; a vector beyond the 64 stubs ends it, as does a loop after 63 steps.
    int current = stub;
    for (int step = 0; step < 63 && IsChained(ic.InterruptStubs[current].AckMode()); ++step) {
        const int next = ic.InterruptStubs[current].Vector;
        if (!IsValidStub(next)) break;
        ic.SetPending(next, ChainedRequest(ic, next));
        InterruptStub& n = ic.InterruptStubs[next];
        if (n.AckMode() != AckDuringReti && !n.Pending()) n.InService = false;
        current = next;
    }
}

void SetInterruptEnable(InterruptController& ic, int stub, bool enable) {
    if (!IsValidStub(stub)) return;
    const InterruptStub& s = ic.InterruptStubs[stub];
    if (stub == 0) {
        ic.SetEnabled(0, true);
        return;
    }
    if (s.Enabled() == enable) return;
    ic.SetEnabled(stub, enable);
    SetInterruptRequest(ic, stub, s.Pending());
}

uint8_t InterruptAcknowledge(InterruptController& ic, int interruptMode, bool* accepted) {
    const int first = ic.FirstQualifying();
    uint8_t vector = 0;
    if (first > 0) {
        InterruptStub& s = ic.InterruptStubs[first];
        vector = s.Vector;
        if (s.AckMode() == AckDuringIntAck) {
            s.InService = false;
            SetInterruptRequest(ic, first, false);
        } else {
            s.InService = true;
        }
    }
    if (accepted != nullptr) *accepted = first > 0;
    return interruptMode == 1 ? 0x38 : vector;
}

void FinishInterruptOnReti(InterruptController& ic) {
    for (int i = 0; i < kInterruptStubCount; ++i) {
        InterruptStub& s = ic.InterruptStubs[i];
        if (s.InService && s.AckMode() == AckDuringReti) {
            SetInterruptRequest(ic, i, false);
            s.InService = false;
            return;
        }
    }
}

void FinishInterruptOnRetn(InterruptController& ic) {
    InterruptStub& nmi = ic.InterruptStubs[0];
    if (nmi.InService && nmi.AckMode() == AckDuringReti) {
        ic.SetPending(0, false);
        nmi.InService = false;
    }
}

}  // namespace navo

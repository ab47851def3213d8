#pragma once
// The interrupt controller: 64 stubs, each holding the request of one source, its enable
// and mask gates, the vector given on acknowledge and the acknowledge mode. Stub 0 is the
// NMI. IntPending summarises "some maskable stub may interrupt" for the run loop; it is
// kept by the controller's setters, the only way a stub's request, gates or acknowledge
// mode change, so it is true exactly while some stub 1 to 63 qualifies.
//
// Beside it, the one answer to "does the processor take a request now", for the run loop,
// its quiet path, the halt's wake test and the runner's watch.

#include <array>
#include <cstdint>

namespace navo {

// When a request ends.
enum AckModes : int16_t {
    AckNormal = 0,          // acknowledge sets InService; the source drops the request
    AckDuringIntAck = 1,    // acknowledge drops the request
    AckDuringReti = 2,      // request and InService stay until RETI
    AckChained = 3,         // passes its request to the stub numbered by Vector
    AckChainedEnabled = 4,  // as 3, forced enabled whenever a chain is evaluated
};

constexpr bool IsChained(int16_t ackMode) { return ackMode == AckChained || ackMode == AckChainedEnabled; }

struct InterruptController;

// One stub. The request, the gates and the acknowledge mode are read here and changed only
// through InterruptController, which keeps IntPending with them.
class InterruptStub {
public:
    uint8_t Vector = 0;
    bool InService = false;
    uint8_t VectorResetValue = 0;
    int16_t AckModeResetValue = AckNormal;

    bool Enabled() const { return enabled_; }
    bool Pending() const { return pending_; }
    bool Masked() const { return masked_; }
    int16_t AckMode() const { return ackMode_; }
    // Requesting, enabled, unmasked and not chained: a maskable stub of these may interrupt.
    bool Qualifies() const { return enabled_ && pending_ && !masked_ && !IsChained(ackMode_); }

    InterruptStub() = default;
    InterruptStub(const InterruptStub&) = default;

private:
    friend struct InterruptController;
    // A whole stub put over another would pass by the summary: only the controller copies.
    InterruptStub& operator=(const InterruptStub&) = default;
    bool enabled_ = false;
    bool pending_ = false;
    bool masked_ = false;
    int16_t ackMode_ = AckNormal;
};

inline constexpr int kInterruptStubCount = 64;

struct InterruptController {
    std::array<InterruptStub, kInterruptStubCount> InterruptStubs{};
    uint8_t IFF1 = 0;
    uint8_t IFF2 = 0;
    bool EIDelay = false;
    // Counts the instructions that turned interrupts on (EI; RETN or RETI with IFF2 set),
    // so that a watcher between two looks sees they were on in between.
    uint64_t Enables = 0;

    InterruptController();
    InterruptController(const InterruptController&) = default;
    // Every stub with the summary and the flip-flops (a saved machine state put back).
    InterruptController& operator=(const InterruptController& other);

    // Some stub 1 to 63 qualifies (InterruptStub::Qualifies).
    bool IntPending() const { return qualifying_ != 0; }
    // The lowest qualifying stub, or -1.
    int FirstQualifying() const;

    // A stub's request, gates and acknowledge mode as they stand, without following a
    // chain (SetInterruptRequest and SetInterruptEnable do that). Stub numbers outside 0 to
    // 63 are ignored. Each keeps IntPending.
    void SetPending(int stub, bool pending);
    void SetEnabled(int stub, bool enabled);
    void SetMasked(int stub, bool masked);
    void SetAckMode(int stub, int16_t ackMode);
    // Every stub to its reset state: the NMI stub enabled, the others idle and disabled.
    void ResetStubs();

private:
    void Refresh(int stub);
    uint64_t qualifying_ = 0;  // bit n: stub n qualifies; bit 0 is never set
};

// A stub number from outside: -1 means "no stub" everywhere.
constexpr bool IsValidStub(int stub) { return stub >= 0 && stub < kInterruptStubCount; }

// What the processor takes between two instructions.
enum class TakenRequest : uint8_t { None, Nmi, Maskable };

// A request waits that the processor's own gates let through: the NMI stub's whatever
// `interruptsOn`, a maskable one only while interrupts are on (IFF1). The interrupt mode
// decides only where the processor goes; the 8085's RST masks (SIM) gate nothing.
inline bool RequestWaits(const InterruptController& ic, bool interruptsOn) {
    return ic.InterruptStubs[0].Pending() || (interruptsOn && ic.IntPending());
}
// The same with IFF1 as it stands: the wake test of a halt (HALT, SLP, HLT), which looks at
// neither the EI delay nor the debugger's interrupt switch.
inline bool RequestWaits(const InterruptController& ic) { return RequestWaits(ic, ic.IFF1 == 1); }

// The request the processor takes after the instruction just executed: none while the
// interrupt switch (`disableIRQ`) holds both back; else the NMI first; else a maskable
// request that IFF1 lets through, unless that instruction was EI (the instruction after EI
// always runs first).
inline TakenRequest RequestTaken(const InterruptController& ic, bool disableIRQ) {
    if (disableIRQ) return TakenRequest::None;
    if (ic.InterruptStubs[0].Pending()) return TakenRequest::Nmi;
    return !ic.EIDelay && RequestWaits(ic) ? TakenRequest::Maskable : TakenRequest::None;
}

// All stubs to their reset state; IntPending follows them.
void ResetInterrupts(InterruptController& ic);
// Raises or drops a stub's request and follows its chain.
// A stub outside 0 to 63 (such as -1, "none") is ignored.
void SetInterruptRequest(InterruptController& ic, int stub, bool request);
// Gates a stub and re-evaluates its request; stub 0 stays enabled.
void SetInterruptEnable(InterruptController& ic, int stub, bool enable);
// The vector for the processor's acknowledge (38h in interrupt mode 1). `accepted` tells
// whether some stub qualified.
uint8_t InterruptAcknowledge(InterruptController& ic, int interruptMode, bool* accepted = nullptr);
// True when some stub 1 to 63 qualifies, found by looking at every stub.
bool AnyInterruptPending(const InterruptController& ic);
// True when a chained stub that feeds `target` is requesting.
bool ChainedRequest(InterruptController& ic, int target);
// RETI: finishes the first stub in service with AckMode 2. RETN: the NMI stub alone.
void FinishInterruptOnReti(InterruptController& ic);
void FinishInterruptOnRetn(InterruptController& ic);

}  // namespace navo

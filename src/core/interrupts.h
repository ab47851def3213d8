#pragma once
// The interrupt controller: 64 stubs, each holding the request of one source, its enable
// and mask gates, the vector given on acknowledge and the acknowledge mode. Stub 0 is the
// NMI. IntPending summarises "some maskable stub may interrupt" for the run loop.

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

struct InterruptStub {
    uint8_t Vector = 0;
    bool Enabled = false;
    bool Pending = false;
    bool Masked = false;
    int16_t AckMode = AckNormal;
    bool InService = false;
    uint8_t VectorResetValue = 0;
    int16_t AckModeResetValue = AckNormal;
};

inline constexpr int kInterruptStubCount = 64;

struct InterruptController {
    std::array<InterruptStub, kInterruptStubCount> InterruptStubs{};
    uint8_t IFF1 = 0;
    uint8_t IFF2 = 0;
    bool EIDelay = false;
    bool IntPending = false;
    // Counts the instructions that turned interrupts on (EI; RETN or RETI with IFF2 set),
    // so that a watcher between two looks sees they were on in between.
    uint64_t Enables = 0;

    InterruptController();
};

// A stub number from outside: -1 means "no stub" everywhere.
constexpr bool IsValidStub(int stub) { return stub >= 0 && stub < kInterruptStubCount; }

// All stubs to their reset state. IntPending is left for the next request to recompute.
void ResetInterrupts(InterruptController& ic);
// Raises or drops a stub's request, follows its chain and recomputes IntPending.
// A stub outside 0 to 63 (such as -1, "none") is ignored.
void SetInterruptRequest(InterruptController& ic, int stub, bool request);
// Gates a stub and re-evaluates its request; stub 0 stays enabled.
void SetInterruptEnable(InterruptController& ic, int stub, bool enable);
// The vector for the processor's acknowledge (38h in interrupt mode 1). `accepted` tells
// whether some stub qualified.
uint8_t InterruptAcknowledge(InterruptController& ic, int interruptMode, bool* accepted = nullptr);
// True when some stub 1 to 63 is pending, unmasked, enabled and not chained.
bool AnyInterruptPending(const InterruptController& ic);
// True when a chained stub that feeds `target` is requesting.
bool ChainedRequest(InterruptController& ic, int target);
// RETI: finishes the first stub in service with AckMode 2. RETN: the NMI stub alone.
void FinishInterruptOnReti(InterruptController& ic);
void FinishInterruptOnRetn(InterruptController& ic);

}  // namespace navo

#pragma once
// The trace history: a ring of 4096 slots that keeps the newest 4095 executed
// instructions, each with its address, bank and first four bytes before it ran and the
// registers after it ran.

#include <array>
#include <cstdint>

namespace navo {

struct TraceRecord {
    uint32_t PCAfter = 0;
    uint32_t SP = 0;
    uint8_t F = 0, A = 0, B = 0, C = 0, D = 0, E = 0, H = 0, L = 0;
    uint32_t IX = 0, IY = 0;
    uint8_t AltF = 0, AltA = 0, AltB = 0, AltC = 0, AltD = 0, AltE = 0, AltH = 0, AltL = 0;
    uint8_t Bank = 0;
    uint32_t PCBefore = 0;
    std::array<uint8_t, 4> Opcodes{};
};

// Head: slot of the oldest entry; Tail: slot the next instruction is recorded into.
struct QueueIndices {
    uint32_t Head = 0;
    uint32_t Tail = 0;
};

inline constexpr uint32_t kTraceSlots = 4096;
inline constexpr uint32_t kTraceSlotMask = kTraceSlots - 1;

struct TraceHistory {
    std::array<TraceRecord, kTraceSlots> TraceRecords{};
    QueueIndices TraceQueue;
};

inline void QueueReset(QueueIndices& q) { q.Head = q.Tail = 0; }
inline uint32_t QueueCount(const QueueIndices& q) { return (q.Tail - q.Head) & kTraceSlotMask; }
inline void QueueAdvance(QueueIndices& q) {
    q.Tail = (q.Tail + 1) & kTraceSlotMask;
    if (q.Tail == q.Head) q.Head = (q.Head + 1) & kTraceSlotMask;
}
// The slot of the n-th newest entry; n below 1 counts as 1.
inline uint32_t QueueIndexBack(const QueueIndices& q, int32_t n) {
    uint32_t m = static_cast<uint32_t>(n) & kTraceSlotMask;
    if (n < 1) m = 1;
    return (q.Tail - m) & kTraceSlotMask;
}

struct Machine;
// Fills PCBefore, Bank and Opcodes of the slot from the machine before the instruction.
void TraceSaveInstruction(Machine& m, uint32_t slot);
// Fills PCAfter and the registers of the slot from the machine after the instruction.
void TraceSaveRegisters(Machine& m, uint32_t slot);

}  // namespace navo

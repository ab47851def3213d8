#pragma once
// The executors' working state for one stretch of execution: PC, the refresh count and
// the current instruction's T-states live in locals (registers) while the handlers run,
// and go back to the machine before anything outside the executor can look at them
// (ports, halts, data watch points) and when the stretch ends.
//
// Every handler takes the Core by reference and is inlined into its dispatch, so the Core
// never leaves the executor's frame. Both processors use it; the 8080 leaves R alone.

#include <bit>
#include <cstdint>

#include "core/data_watch.h"
#include "core/halt.h"
#include "core/machine.h"

#define NAVO_INLINE inline __attribute__((always_inline))

namespace navo::exec {

static_assert(std::endian::native == std::endian::little, "register halves assume a little-endian host");

struct Core {
    explicit Core(Machine& machine) : m(machine), c(machine.Cpu) { Load(); }

    Machine& m;
    CpuState& c;
    uint16_t pc;
    int32_t t;           // T-states of the current instruction
    uint8_t rHigh;       // bit 7 of R, which the refresh count never changes
    uint32_t rCount;     // bits 0 to 6 of R are the low bits of this count
    int32_t readCost;    // 3 + WaitRead
    int32_t writeCost;   // 3 + WaitWrite
    uint64_t timeThisSecond;  // the run loop's TStatesThisSecond

    NAVO_INLINE void Store() {
        c.RegPC = pc;
        c.RegR = R();
        m.TStates = t;
        m.Run.TStatesThisSecond = timeThisSecond;
    }
    NAVO_INLINE void Load() {
        pc = c.RegPC;
        SetR(c.RegR);
        t = m.TStates;
        timeThisSecond = m.Run.TStatesThisSecond;
        readCost = 3 + m.Mem.WaitRead;
        writeCost = 3 + m.Mem.WaitWrite;
    }

    NAVO_INLINE uint8_t R() const { return static_cast<uint8_t>(rHigh | (rCount & 0x7F)); }
    NAVO_INLINE void SetR(uint8_t value) {
        rHigh = value & 0x80;
        rCount = value & 0x7F;
    }
    // Bits 0 to 6 of R count up and wrap; bit 7 stays.
    NAVO_INLINE void StepR() { ++rCount; }

    // Timed memory access: 3 T-states plus the wait states.
    NAVO_INLINE uint8_t Read(uint16_t a) {
        t += readCost;
        return m.Mem.Read(a);
    }
    NAVO_INLINE void Write(uint16_t a, uint8_t v) {
        t += writeCost;
        m.Mem.Write(a, v);
    }

    // Fetches (never tested by data points).
    NAVO_INLINE uint8_t Fetch() { return Read(pc++); }
    NAVO_INLINE int FetchDisplacement() { return SignedByte(Fetch()); }
    NAVO_INLINE uint16_t FetchWord() {
        const uint8_t low = Fetch();
        return MakeWord(Fetch(), low);
    }
    // R step, opcode read, 1 more T-state: every group starts so.
    NAVO_INLINE uint8_t FetchOpcode() {
        StepR();
        const uint8_t op = Fetch();
        t += 1;
        return op;
    }

    // Data accesses, handed to the data watch points while they are enabled.
    NAVO_INLINE void WatchRead(uint16_t a, uint32_t v) {
        if (m.Run.DataPointsEnabled) [[unlikely]] {
            Store();
            CheckReadWatch(m, a, v);
        }
    }
    NAVO_INLINE void WatchWrite(uint16_t a, uint32_t v) {
        if (m.Run.DataPointsEnabled) [[unlikely]] {
            Store();
            CheckWriteWatch(m, a, v);
        }
    }
    NAVO_INLINE uint8_t ReadByte(uint16_t a) {
        const uint8_t v = Read(a);
        WatchRead(a, v);
        return v;
    }
    NAVO_INLINE void WriteByte(uint16_t a, uint8_t v) {
        Write(a, v);
        WatchWrite(a, v);
    }
    NAVO_INLINE uint16_t ReadWord(uint16_t a) {
        const uint8_t low = Read(a);
        const uint16_t w = MakeWord(Read(static_cast<uint16_t>(a + 1)), low);
        WatchRead(a, w);
        return w;
    }
    // Word writes are tested before they write.
    NAVO_INLINE void WriteWord(uint16_t a, uint16_t w) {
        WatchWrite(a, w);
        Write(a, static_cast<uint8_t>(w));
        Write(static_cast<uint16_t>(a + 1), static_cast<uint8_t>(w >> 8));
    }

    // Stack.
    NAVO_INLINE void PushPC() {
        Write(--c.RegSP, static_cast<uint8_t>(pc >> 8));
        Write(--c.RegSP, static_cast<uint8_t>(pc));
    }
    NAVO_INLINE void PopPC() {
        const uint8_t low = Read(c.RegSP++);
        pc = MakeWord(Read(c.RegSP++), low);
    }
    NAVO_INLINE void PushPair(uint8_t high, uint8_t low) {
        Write(--c.RegSP, high);
        Write(--c.RegSP, low);
        WatchWrite(c.RegSP, MakeWord(high, low));
    }
    NAVO_INLINE void PopPair(uint8_t& high, uint8_t& low) {
        const uint16_t sp = c.RegSP;
        const uint8_t l = Read(c.RegSP++);
        const uint8_t h = Read(c.RegSP++);
        low = l;
        high = h;
        WatchRead(sp, MakeWord(h, l));
    }

    // Ports: the access's T-states, then the port bus, which adds its wait states and may
    // yield, so the state goes out and comes back (a window event may have changed it).
    NAVO_INLINE uint8_t In(uint8_t port) {
        t += kPortAccessTStates;
        Store();
        const uint8_t v = m.Ports->InPort(port);
        Load();
        return v;
    }
    NAVO_INLINE void Out(uint8_t port, uint8_t v) {
        t += kPortAccessTStates;
        Store();
        m.Ports->OutPort(port, v);
        Load();
    }

    // One pass of HALT or SLP.
    NAVO_INLINE void Halt(const char* word, int length) {
        Store();
        HaltPass(m, word, length);
        Load();
    }
};

inline uint8_t& HighByte(uint16_t& w) { return reinterpret_cast<uint8_t*>(&w)[1]; }
inline uint8_t& LowByte(uint16_t& w) { return reinterpret_cast<uint8_t*>(&w)[0]; }

// Register by opcode index: 0 B, 1 C, 2 D, 3 E, 4 H, 5 L, 7 A (6 is the memory operand).
template <int R>
NAVO_INLINE uint8_t& Reg8(CpuState& c) {
    static_assert(R >= 0 && R <= 7 && R != 6);
    if constexpr (R == 0) return c.RegB;
    else if constexpr (R == 1) return c.RegC;
    else if constexpr (R == 2) return c.RegD;
    else if constexpr (R == 3) return c.RegE;
    else if constexpr (R == 4) return c.RegH;
    else if constexpr (R == 5) return c.RegL;
    else return c.RegA;
}

// Register pair by index: 0 BC, 1 DE, 2 HL, 3 SP.
template <int P>
NAVO_INLINE uint16_t Pair(const CpuState& c) {
    if constexpr (P == 0) return c.BC();
    else if constexpr (P == 1) return c.DE();
    else if constexpr (P == 2) return c.HL();
    else return c.RegSP;
}
template <int P>
NAVO_INLINE void SetPair(CpuState& c, uint16_t w) {
    if constexpr (P == 0) c.SetBC(w);
    else if constexpr (P == 1) c.SetDE(w);
    else if constexpr (P == 2) c.SetHL(w);
    else c.RegSP = w;
}

// Conditions: 0 NZ, 1 Z, 2 NC, 3 C, 4 PO, 5 PE, 6 P, 7 M.
template <int Cc>
NAVO_INLINE bool Condition(uint8_t f) {
    constexpr uint8_t kMask[4] = {FlagZ, FlagC, FlagPV, FlagS};
    const bool set = (f & kMask[Cc >> 1]) != 0;
    return (Cc & 1) ? set : !set;
}

// What an instruction can change of the things the run loop serves between two
// instructions, so the run loop's quiet path knows which checks to make after it.
enum class RunStateEffect {
    None,        // registers, jumps, calls: nothing to check
    DataAccess,  // data accesses: a data watch point could stop the machine
    Any,         // ports and their yields, halts, EI, interrupt returns
};

}  // namespace navo::exec

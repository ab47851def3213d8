#pragma once
// The executors' working state for one stretch of execution: PC, the refresh count and
// the current instruction's T-states live in locals (registers) while the handlers run,
// and go back to the machine before anything outside the executor can look at them and
// when the stretch ends.
//
// A handler reaches nothing of the machine but the registers and memory except through
// Outside (ports, halts, the interrupt state, the host, data watch points), which marks
// the instruction as needing the run loop's service after it. The quiet path of the run
// loop serves exactly the instructions so marked, so what needs serving follows from
// the handlers' own code.
//
// Every handler takes the Core by reference and is inlined into its dispatch, so the Core
// never leaves the executor's frame. Both processors use it; the 8080 leaves R alone.

#include <bit>
#include <cstdint>
#include <type_traits>

#include "core/data_watch.h"
#include "core/halt.h"
#include "core/machine.h"

#define NAVO_INLINE inline __attribute__((always_inline))

namespace navo::exec {

static_assert(std::endian::native == std::endian::little, "register halves assume a little-endian host");

class Core {
    Machine& m_;

public:
    explicit Core(Machine& machine) : m_(machine), c(machine.Cpu) { Load(); }

    CpuState& c;
    uint16_t pc;
    // The T-states of the current instruction and the access costs are held 64 bits wide,
    // so adding the instruction's time to the 64-bit count needs no widening.
    int64_t t;
    uint8_t rHigh;       // bit 7 of R, which the refresh count never changes
    uint32_t rCount;     // bits 0 to 6 of R are the low bits of this count
    int64_t readCost;    // 3 + WaitRead
    int64_t writeCost;   // 3 + WaitWrite
    uint64_t timeThisSecond;  // the run loop's TStatesThisSecond
    // Set by Outside: the instruction reached beyond registers and memory, so the run
    // loop must serve what it may have changed (the quiet path clears it after).
    bool needsServing = false;

    NAVO_INLINE void Store() {
        c.RegPC = pc;
        c.RegR = R();
        m_.TStates = static_cast<int32_t>(t);
        m_.Run.TStatesThisSecond = timeThisSecond;
    }
    NAVO_INLINE void Load() {
        pc = c.RegPC;
        SetR(c.RegR);
        t = m_.TStates;
        timeThisSecond = m_.Run.TStatesThisSecond;
        readCost = 3 + int64_t{m_.Mem.WaitRead};
        writeCost = 3 + int64_t{m_.Mem.WaitWrite};
    }

    // Runs f(machine) with the working state stored (f may yield, and a window event may
    // change the machine, so the state is loaded again after) and marks the instruction
    // as needing service. The only way a handler reaches the rest of the machine.
    template <class F>
    NAVO_INLINE decltype(auto) Outside(F&& f) {
        needsServing = true;
        Store();
        if constexpr (std::is_void_v<std::invoke_result_t<F, Machine&>>) {
            f(m_);
            Load();
        } else {
            auto result = f(m_);
            Load();
            return result;
        }
    }

    // The interrupt state, to read only (LD A,I and LD A,R show IFF2).
    NAVO_INLINE const InterruptController& Ints() const { return m_.Ints; }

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
        return m_.Mem.Read(a);
    }
    NAVO_INLINE void Write(uint16_t a, uint8_t v) {
        t += writeCost;
        m_.Mem.Write(a, v);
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
        if (m_.Run.DataPointsEnabled) [[unlikely]]
            Outside([a, v](Machine& m) { CheckReadWatch(m, a, v); });
    }
    NAVO_INLINE void WatchWrite(uint16_t a, uint32_t v) {
        if (m_.Run.DataPointsEnabled) [[unlikely]]
            Outside([a, v](Machine& m) { CheckWriteWatch(m, a, v); });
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
    // yield.
    NAVO_INLINE uint8_t In(uint8_t port) {
        t += kPortAccessTStates;
        return Outside([port](Machine& m) { return m.Ports->InPort(port); });
    }
    NAVO_INLINE void Out(uint8_t port, uint8_t v) {
        t += kPortAccessTStates;
        Outside([port, v](Machine& m) { m.Ports->OutPort(port, v); });
    }

    // One pass of HALT or SLP.
    NAVO_INLINE void Halt(const char* word, int length) {
        Outside([word, length](Machine& m) { HaltPass(m, word, length); });
    }

    // EI (interrupts taken again after the next instruction) and DI.
    NAVO_INLINE void EnableInterrupts() {
        Outside([](Machine& m) {
            m.Ints.IFF1 = 1;
            m.Ints.IFF2 = 1;
            m.Ints.EIDelay = true;
            ++m.Ints.Enables;
        });
    }
    NAVO_INLINE void DisableInterrupts() {
        Outside([](Machine& m) {
            m.Ints.IFF1 = 0;
            m.Ints.IFF2 = 0;
        });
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

}  // namespace navo::exec

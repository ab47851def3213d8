#pragma once
// Pieces shared by the Z80 group executors: the R register step, the opcode fetch,
// registers by their index in the opcode, and the condition codes.

#include <bit>
#include <cstdint>

#include "core/alu.h"
#include "core/cpu_access.h"
#include "core/flag_tables.h"

namespace navo::z80 {

static_assert(std::endian::native == std::endian::little, "register halves assume a little-endian host");

// Bits 0 to 6 of R count up and wrap; bit 7 stays.
inline void StepR(CpuState& c) { c.RegR = static_cast<uint8_t>((c.RegR & 0x80) | ((c.RegR + 1) & 0x7F)); }

// R step, one memory read at PC and 1 more T-state: every group starts so.
inline uint8_t FetchOpcode(Machine& m) {
    StepR(m.Cpu);
    const uint8_t op = FetchByte(m);
    m.TStates += 1;
    return op;
}

inline uint8_t& HighByte(uint16_t& w) { return reinterpret_cast<uint8_t*>(&w)[1]; }
inline uint8_t& LowByte(uint16_t& w) { return reinterpret_cast<uint8_t*>(&w)[0]; }

// Register by opcode index: 0 B, 1 C, 2 D, 3 E, 4 H, 5 L, 7 A (6 is the memory operand).
template <int R>
inline uint8_t& Reg8(CpuState& c) {
    static_assert(R >= 0 && R <= 7 && R != 6);
    if constexpr (R == 0) return c.RegB;
    else if constexpr (R == 1) return c.RegC;
    else if constexpr (R == 2) return c.RegD;
    else if constexpr (R == 3) return c.RegE;
    else if constexpr (R == 4) return c.RegH;
    else if constexpr (R == 5) return c.RegL;
    else return c.RegA;
}

inline uint8_t& Reg8(CpuState& c, int r) {
    switch (r & 7) {
        case 0: return c.RegB;
        case 1: return c.RegC;
        case 2: return c.RegD;
        case 3: return c.RegE;
        case 4: return c.RegH;
        case 5: return c.RegL;
        default: return c.RegA;
    }
}

// Register pair by index: 0 BC, 1 DE, 2 HL, 3 SP.
template <int P>
inline uint16_t Pair(const CpuState& c) {
    if constexpr (P == 0) return c.BC();
    else if constexpr (P == 1) return c.DE();
    else if constexpr (P == 2) return c.HL();
    else return c.RegSP;
}
template <int P>
inline void SetPair(CpuState& c, uint16_t w) {
    if constexpr (P == 0) c.SetBC(w);
    else if constexpr (P == 1) c.SetDE(w);
    else if constexpr (P == 2) c.SetHL(w);
    else c.RegSP = w;
}

// Conditions: 0 NZ, 1 Z, 2 NC, 3 C, 4 PO, 5 PE, 6 P, 7 M.
template <int Cc>
inline bool Condition(uint8_t f) {
    constexpr uint8_t kMask[4] = {FlagZ, FlagC, FlagPV, FlagS};
    const bool set = (f & kMask[Cc >> 1]) != 0;
    return (Cc & 1) ? set : !set;
}

// The eight ALU operations by index: ADD, ADC, SUB, SBC, AND, XOR, OR, CP.
template <int Op>
inline void Alu(CpuState& c, uint8_t v) {
    if constexpr (Op == 0) AluAdd(c, v);
    else if constexpr (Op == 1) AluAdc(c, v);
    else if constexpr (Op == 2) AluSub(c, v);
    else if constexpr (Op == 3) AluSbc(c, v);
    else if constexpr (Op == 4) AluAnd(c, v);
    else if constexpr (Op == 5) AluXor(c, v);
    else if constexpr (Op == 6) AluOr(c, v);
    else AluCp(c, v);
}

// 16-bit ADD: N cleared, C from bit 16; H, S, Z, P/V and bits 20h/08h kept.
inline uint16_t Add16(CpuState& c, uint16_t a, uint16_t b) {
    const uint32_t sum = static_cast<uint32_t>(a) + b;
    c.RegF = static_cast<uint8_t>((c.RegF & ~(FlagN | FlagC)) | (sum > 0xFFFF ? FlagC : 0));
    return static_cast<uint16_t>(sum);
}

}  // namespace navo::z80

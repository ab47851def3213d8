#pragma once
// Eight-bit arithmetic and logic of the 8080/8085 executor. Each helper works on A and F,
// adds no T-states and touches no memory.
//
// The flag byte of this executor:
//   80h S   40h Z   20h subtraction mark   10h AC   08h kept   04h P   02h kept   01h C
// The subtraction mark is set by SUB, SBB, CMP and DCR, cleared by ADD, ADC, INR and DAD,
// and read by DAA. Bits 08h and 02h are never computed; only POP PSW changes them.

#include <cstdint>

#include "core/cpu_state.h"
#include "core/flag_tables.h"

namespace navo::i8080 {

// S 80h, Z 40h, P 04h (FlagPV) and C 01h are the register file's own flag bits.
inline constexpr uint8_t FlagSub = 0x20;
inline constexpr uint8_t FlagAC = 0x10;
inline constexpr uint8_t FlagsKept8080 = 0x0A;  // 08h and 02h

inline void Add8080(CpuState& c, uint8_t v) {
    const int a = c.RegA;
    uint8_t f = c.RegF & FlagsKept8080;
    if ((a & 0x0F) + (v & 0x0F) > 0x0F) f |= FlagAC;
    if (a + v > 0xFF) f |= FlagC;
    c.RegA = static_cast<uint8_t>(a + v);
    c.RegF = f | SZPTable[c.RegA];
}

inline void Adc8080(CpuState& c, uint8_t v) {
    const int a = c.RegA;
    const int carry = c.RegF & FlagC;
    uint8_t f = c.RegF & FlagsKept8080;
    if ((a & 0x0F) + (v & 0x0F) + carry > 0x0F) f |= FlagAC;
    if (a + v + carry > 0xFF) f |= FlagC;
    c.RegA = static_cast<uint8_t>(a + v + carry);
    c.RegF = f | SZPTable[c.RegA];
}

// F for A - v - borrow, with the subtraction mark; the result goes to `result`.
inline uint8_t SubFlags8080(uint8_t f, uint8_t a, uint8_t v, int borrow, uint8_t& result) {
    uint8_t flags = (f & FlagsKept8080) | FlagSub;
    if ((a & 0x0F) - (v & 0x0F) - borrow < 0) flags |= FlagAC;
    if (a - v - borrow < 0) flags |= FlagC;
    result = static_cast<uint8_t>(a - v - borrow);
    return flags | SZPTable[result];
}

inline void Sub8080(CpuState& c, uint8_t v) { c.RegF = SubFlags8080(c.RegF, c.RegA, v, 0, c.RegA); }
inline void Sbb8080(CpuState& c, uint8_t v) {
    c.RegF = SubFlags8080(c.RegF, c.RegA, v, c.RegF & FlagC, c.RegA);
}
inline void Cmp8080(CpuState& c, uint8_t v) {
    uint8_t unused;
    c.RegF = SubFlags8080(c.RegF, c.RegA, v, 0, unused);
}

// Logic: bits 20h, 08h and 02h kept; C cleared; AC set by ANA, cleared by XRA and ORA.
inline void Ana8080(CpuState& c, uint8_t v) {
    c.RegA &= v;
    c.RegF = (c.RegF & (FlagSub | FlagsKept8080)) | FlagAC | SZPTable[c.RegA];
}
inline void Xra8080(CpuState& c, uint8_t v) {
    c.RegA ^= v;
    c.RegF = (c.RegF & (FlagSub | FlagsKept8080)) | SZPTable[c.RegA];
}
inline void Ora8080(CpuState& c, uint8_t v) {
    c.RegA |= v;
    c.RegF = (c.RegF & (FlagSub | FlagsKept8080)) | SZPTable[c.RegA];
}

// INR and DCR keep C and bits 08h and 02h.
inline uint8_t Inr8080(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>(v + 1);
    uint8_t f = c.RegF & (FlagsKept8080 | FlagC);
    if ((v & 0x0F) == 0x0F) f |= FlagAC;
    c.RegF = f | SZPTable[r];
    return r;
}
inline uint8_t Dcr8080(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>(v - 1);
    uint8_t f = (c.RegF & (FlagsKept8080 | FlagC)) | FlagSub;
    if ((v & 0x0F) == 0) f |= FlagAC;
    c.RegF = f | SZPTable[r];
    return r;
}

// Decimal adjust, after an addition or, when the subtraction mark is set, a subtraction.
// AC ends up set exactly when the low digit was adjusted; C is never cleared.
inline void Daa8080(CpuState& c) {
    const uint8_t oldF = c.RegF;
    uint8_t a = c.RegA;
    uint8_t f = oldF & (FlagSub | FlagsKept8080 | FlagC);
    if (!(oldF & FlagSub)) {
        bool carry = false;
        if ((a & 0x0F) > 9 || (oldF & FlagAC)) {
            carry = a + 6 > 0xFF;
            a = static_cast<uint8_t>(a + 6);
            f |= FlagAC;
        }
        if (a > 0x9F || (oldF & FlagC) || carry) {
            a = static_cast<uint8_t>(a + 0x60);
            f |= FlagC;
        }
    } else {
        if ((a & 0x0F) > 9 || (oldF & FlagAC)) {
            a = static_cast<uint8_t>(a - 6);
            f |= FlagAC;
        }
        if (a > 0x9F || (oldF & FlagC)) {
            a = static_cast<uint8_t>(a - 0x60);
            f |= FlagC;
        }
    }
    c.RegA = a;
    c.RegF = f | SZPTable[a];
}

// DAD: C and the subtraction mark cleared, then C from bit 16; the rest kept.
inline uint16_t Dad8080(CpuState& c, uint16_t hl, uint16_t rp) {
    const uint32_t sum = static_cast<uint32_t>(hl) + rp;
    c.RegF = static_cast<uint8_t>((c.RegF & ~(FlagSub | FlagC)) | (sum > 0xFFFF ? FlagC : 0));
    return static_cast<uint16_t>(sum);
}

}  // namespace navo::i8080

/*
 * Computes the result byte and the new F for eight-bit operations. The logic functions look their
 * flags up by result, while adding and subtracting go through AddFlags and SubFlags, which work
 * out half carry, overflow and carry. Those two return F and hand the byte back through a
 * reference, so their wrappers differ only in the carry passed in and where the byte goes.
 */
#pragma once
// Eight-bit arithmetic and logic with the processor's exact flag rules. Each works on A
// and F; none adds T-states. Bits 20h and 08h of F are always kept from the previous F.

#include <cstdint>

#include "core/cpu_state.h"
#include "core/flag_tables.h"

namespace navo {

inline void AluAnd(CpuState& c, uint8_t v) {
    c.RegA &= v;
    c.RegF = SZPTable[c.RegA] | (c.RegF & FlagsKept) | FlagH;
}
// The AND result only feeds the flags; A keeps its value.
inline void AluTst(CpuState& c, uint8_t v) {
    const uint8_t r = c.RegA & v;
    c.RegF = SZPTable[r] | (c.RegF & FlagsKept) | FlagH;
}
inline void AluXor(CpuState& c, uint8_t v) {
    c.RegA ^= v;
    c.RegF = SZPTable[c.RegA] | (c.RegF & FlagsKept);
}
inline void AluOr(CpuState& c, uint8_t v) {
    c.RegA |= v;
    c.RegF = SZPTable[c.RegA] | (c.RegF & FlagsKept);
}

// A + v + carry: flags for addition (N = 0).
inline uint8_t AddFlags(uint8_t f, uint8_t a, uint8_t v, int carry, uint8_t& result) {
    const int sum = a + v + carry;
    result = static_cast<uint8_t>(sum);
    uint8_t flags = (f & FlagsKept) | SZTable[result];
    if ((a & 0x0F) + (v & 0x0F) + carry > 0x0F) flags |= FlagH;
    // Overflow is judged on signed values: 7Fh + 01h gives 128, so PV is set, while the unsigned
    // sum 80h leaves C clear.
    const int signedSum = SignedByte(a) + SignedByte(v) + carry;
    if (signedSum > 127 || signedSum < -128) flags |= FlagPV;
    if (sum > 0xFF) flags |= FlagC;
    return flags;
}
// A - v - carry: flags for subtraction (N = 1).
inline uint8_t SubFlags(uint8_t f, uint8_t a, uint8_t v, int carry, uint8_t& result) {
    const int diff = a - v - carry;
    result = static_cast<uint8_t>(diff);
    uint8_t flags = (f & FlagsKept) | SZTable[result] | FlagN;
    // A negative nibble difference is a borrow from bit 4: 10h - 01h gives 0 - 1, so H is set
    // although C stays clear.
    if ((a & 0x0F) - (v & 0x0F) - carry < 0) flags |= FlagH;
    const int signedDiff = SignedByte(a) - SignedByte(v) - carry;
    if (signedDiff > 127 || signedDiff < -128) flags |= FlagPV;
    if (diff < 0) flags |= FlagC;
    return flags;
}

// AddFlags holds its own copy of A, so writing the result into RegA does not disturb the flag
// tests that follow.
inline void AluAdd(CpuState& c, uint8_t v) { c.RegF = AddFlags(c.RegF, c.RegA, v, 0, c.RegA); }
inline void AluAdc(CpuState& c, uint8_t v) { c.RegF = AddFlags(c.RegF, c.RegA, v, c.RegF & FlagC, c.RegA); }
inline void AluSub(CpuState& c, uint8_t v) { c.RegF = SubFlags(c.RegF, c.RegA, v, 0, c.RegA); }
inline void AluSbc(CpuState& c, uint8_t v) { c.RegF = SubFlags(c.RegF, c.RegA, v, c.RegF & FlagC, c.RegA); }
inline void AluCp(CpuState& c, uint8_t v) {
    uint8_t discard;
    c.RegF = SubFlags(c.RegF, c.RegA, v, 0, discard);
}

inline uint8_t AluInc(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>(v + 1);
    // C comes from the old F; an increment from FFh to 00h does not set it.
    uint8_t flags = (c.RegF & (FlagC | FlagsKept)) | SZTable[r];
    if ((v & 0x0F) == 0x0F) flags |= FlagH;
    if (v == 0x7F) flags |= FlagPV;
    c.RegF = flags;
    return r;
}
inline uint8_t AluDec(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>(v - 1);
    uint8_t flags = (c.RegF & (FlagC | FlagsKept)) | SZTable[r] | FlagN;
    if ((v & 0x0F) == 0) flags |= FlagH;
    // 80h is -128 and becomes 7Fh, the only decrement that overflows.
    if (v == 0x80) flags |= FlagPV;
    c.RegF = flags;
    return r;
}

}  // namespace navo

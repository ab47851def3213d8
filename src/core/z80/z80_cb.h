#pragma once
// The CB group: rotates and shifts, BIT, RES and SET on a register or on the memory byte
// at HL, or at IX+d / IY+d after DD CB / FD CB (where the register columns still work on
// the register alone and never touch memory).
//
// Time at zero wait states, CB prefix included: register 8, BIT b,(HL) 12, the other
// (HL) forms 15.

#include "core/z80/z80_helpers.h"

namespace navo {

namespace z80 {
// F after a rotate or shift: S, Z and parity of the result, H and N cleared, bits 20h/08h kept.
NAVO_INLINE uint8_t ShiftFlags(const CpuState& c, uint8_t result, uint8_t carry) {
    return (c.RegF & FlagsKept) | carry | SZPTable[result];
}
}  // namespace z80

// The eight rotate and shift kinds: result byte, F set.
inline uint8_t ShiftRlc(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v << 1) | (v >> 7));
    c.RegF = z80::ShiftFlags(c, r, v >> 7);
    return r;
}
inline uint8_t ShiftRrc(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v >> 1) | (v << 7));
    c.RegF = z80::ShiftFlags(c, r, v & 1);
    return r;
}
inline uint8_t ShiftRl(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v << 1) | (c.RegF & FlagC));
    c.RegF = z80::ShiftFlags(c, r, v >> 7);
    return r;
}
inline uint8_t ShiftRr(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v >> 1) | ((c.RegF & FlagC) << 7));
    c.RegF = z80::ShiftFlags(c, r, v & 1);
    return r;
}
inline uint8_t ShiftSla(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>(v << 1);
    c.RegF = z80::ShiftFlags(c, r, v >> 7);
    return r;
}
inline uint8_t ShiftSra(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v >> 1) | (v & 0x80));
    c.RegF = z80::ShiftFlags(c, r, v & 1);
    return r;
}
inline uint8_t ShiftSll(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v << 1) | 1);
    c.RegF = z80::ShiftFlags(c, r, v >> 7);
    return r;
}
inline uint8_t ShiftSrl(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>(v >> 1);
    c.RegF = z80::ShiftFlags(c, r, v & 1);
    return r;
}

namespace z80 {

template <int Kind>
NAVO_INLINE uint8_t Shift(CpuState& c, uint8_t v) {
    if constexpr (Kind == 0) return ShiftRlc(c, v);
    else if constexpr (Kind == 1) return ShiftRrc(c, v);
    else if constexpr (Kind == 2) return ShiftRl(c, v);
    else if constexpr (Kind == 3) return ShiftRr(c, v);
    else if constexpr (Kind == 4) return ShiftSla(c, v);
    else if constexpr (Kind == 5) return ShiftSra(c, v);
    else if constexpr (Kind == 6) return ShiftSll(c, v);
    else return ShiftSrl(c, v);
}

// One CB operation on an operand byte; BIT returns the byte unchanged.
template <uint8_t Op>
NAVO_INLINE uint8_t Operate(CpuState& c, uint8_t v) {
    constexpr int x = Op >> 6, y = (Op >> 3) & 7;
    if constexpr (x == 0) {
        return Shift<y>(c, v);
    } else if constexpr (x == 1) {  // BIT: Z and N cleared, H set; Z when the bit is 0
        c.RegF = static_cast<uint8_t>((c.RegF & 0xBD) | FlagH | ((v & (1 << y)) ? 0 : FlagZ));
        return v;
    } else if constexpr (x == 2) {
        return static_cast<uint8_t>(v & ~(1 << y));
    } else {
        return static_cast<uint8_t>(v | (1 << y));
    }
}

template <uint8_t Op>
NAVO_INLINE void CbOperation(Core& e, uint16_t address) {
    CpuState& c = e.c;
    constexpr int x = Op >> 6, z = Op & 7;
    if constexpr (z != 6) {
        Reg8<z>(c) = Operate<Op>(c, Reg8<z>(c));
    } else if constexpr (x == 1) {
        Operate<Op>(c, e.ReadByte(address));
        e.t += 1;
    } else {
        const uint8_t v = e.ReadByte(address);
        e.WriteByte(address, Operate<Op>(c, v));
        e.t += 1;
    }
}

// One CB instruction after its prefix: plain (prefix 0, operand at HL), or DD CB d op /
// FD CB d op (prefix DDh/FDh), where the byte after CB is the displacement and op is
// fetched without an R step.
NAVO_INLINE void CbGroup(Core& e, uint8_t prefix) {
#define NAVO_CB_CASE(n) \
    case n: CbOperation<n>(e, address); break;
    CpuState& c = e.c;
    const uint8_t b = e.FetchOpcode();
    uint16_t address;
    uint8_t op;
    if (prefix == 0) {
        address = c.HL();
        op = b;
    } else {
        const uint16_t index = prefix == 0xDD ? c.RegIX : c.RegIY;
        address = static_cast<uint16_t>(index + SignedByte(b));
        op = e.Fetch();
        e.t += 1;
    }
    switch (op) { NAVO_OPCODES_256(NAVO_CB_CASE) }
#undef NAVO_CB_CASE
}

}  // namespace z80
}  // namespace navo

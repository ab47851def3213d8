#pragma once
// The DD (IX) and FD (IY) index groups, twins that differ only in the register. The
// undocumented forms on the index halves IXH/IXL are included. A second byte without an
// index form ends the instruction after its two fetches (8 T-states, R + 2); it is never
// run as an unprefixed instruction.
//
// Time at zero wait states, prefix included, in the comments.

#include "core/z80/z80_cb.h"
#include "core/z80/z80_helpers.h"

namespace navo::z80 {

template <bool IY>
NAVO_INLINE uint16_t& IndexReg(CpuState& c) {
    if constexpr (IY) return c.RegIY;
    else return c.RegIX;
}

// Register by index with H and L replaced by the index halves (4 IXH, 5 IXL).
template <int R, bool IY>
NAVO_INLINE uint8_t& HalfReg(CpuState& c) {
    if constexpr (R == 4) return HighByte(IndexReg<IY>(c));
    else if constexpr (R == 5) return LowByte(IndexReg<IY>(c));
    else return Reg8<R>(c);
}

template <bool IY>
NAVO_INLINE uint16_t IndexedAddress(Core& e) {
    return static_cast<uint16_t>(IndexReg<IY>(e.c) + e.FetchDisplacement());
}

// True for the second bytes that have an index form.
constexpr bool HasIndexForm(int op) {
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
    switch (op) {
        case 0x09: case 0x19: case 0x29: case 0x39:
        case 0x21: case 0x22: case 0x2A: case 0x23: case 0x2B:
        case 0x24: case 0x25: case 0x2C: case 0x2D: case 0x26: case 0x2E:
        case 0x34: case 0x35: case 0x36:
        case 0xCB: case 0xE1: case 0xE3: case 0xE5: case 0xE9: case 0xF9:
            return true;
        default:
            break;
    }
    if (x == 1) {
        if (op == 0x76) return false;
        if (z == 6 || y == 6) return true;           // LD r,(IX+d) / LD (IX+d),r
        const bool dstHalf = (y == 4 || y == 5);
        const bool srcHalf = (z == 4 || z == 5);
        if (dstHalf && srcHalf) return y != z;       // LD IXH,IXL / LD IXL,IXH
        return dstHalf || srcHalf;                   // one side an index half
    }
    if (x == 2) return z == 4 || z == 5 || z == 6;  // ALU with IXH, IXL, (IX+d)
    return false;
}

template <uint8_t Op, bool IY>
NAVO_INLINE void IndexOperation(Core& e) {
    CpuState& c = e.c;
    uint16_t& ix = IndexReg<IY>(c);
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7, p = y >> 1;

    if constexpr (!HasIndexForm(Op)) {
        // No index form: nothing beyond the two fetches (8).
    } else if constexpr (x == 0 && z == 1 && (y & 1)) {  // ADD IX,rr: 15
        const uint16_t operand = p == 2 ? ix : Pair<p>(c);
        ix = Add16(c, ix, operand);
        e.t += 7;
    } else if constexpr (Op == 0x21) {  // LD IX,nn: 14
        ix = e.FetchWord();
    } else if constexpr (Op == 0x22) {  // LD (nn),IX: 20
        e.WriteWord(e.FetchWord(), ix);
    } else if constexpr (Op == 0x2A) {  // LD IX,(nn): 20
        ix = e.ReadWord(e.FetchWord());
    } else if constexpr (Op == 0x23) {  // INC IX: 10
        ++ix;
        e.t += 2;
    } else if constexpr (Op == 0x2B) {  // DEC IX: 10
        --ix;
        e.t += 2;
    } else if constexpr (Op == 0x24 || Op == 0x2C) {  // INC IXH / IXL: 8
        HalfReg<y, IY>(c) = AluInc(c, HalfReg<y, IY>(c));
    } else if constexpr (Op == 0x25 || Op == 0x2D) {  // DEC IXH / IXL: 8
        HalfReg<y, IY>(c) = AluDec(c, HalfReg<y, IY>(c));
    } else if constexpr (Op == 0x26 || Op == 0x2E) {  // LD IXH,n / LD IXL,n: 11
        HalfReg<y, IY>(c) = e.Fetch();
    } else if constexpr (Op == 0x34 || Op == 0x35) {  // INC / DEC (IX+d): 23
        const uint16_t address = IndexedAddress<IY>(e);
        const uint8_t v = e.ReadByte(address);
        e.WriteByte(address, Op == 0x34 ? AluInc(c, v) : AluDec(c, v));
        e.t += 6;
    } else if constexpr (Op == 0x36) {  // LD (IX+d),n: 19
        const uint16_t address = IndexedAddress<IY>(e);
        const uint8_t n = e.Fetch();
        e.WriteByte(address, n);
        e.t += 2;
    } else if constexpr (x == 1 && z == 6) {  // LD r,(IX+d) with the real H and L: 19
        const uint16_t address = IndexedAddress<IY>(e);
        Reg8<y>(c) = e.ReadByte(address);
        e.t += 5;
    } else if constexpr (x == 1 && y == 6) {  // LD (IX+d),r with the real H and L: 19
        const uint16_t address = IndexedAddress<IY>(e);
        e.WriteByte(address, Reg8<z>(c));
        e.t += 5;
    } else if constexpr (x == 1) {  // LD between a register and an index half: 8
        HalfReg<y, IY>(c) = HalfReg<z, IY>(c);
    } else if constexpr (x == 2 && z == 6) {  // ALU (IX+d): 19
        const uint16_t address = IndexedAddress<IY>(e);
        Alu<y>(c, e.ReadByte(address));
        e.t += 5;
    } else if constexpr (x == 2) {  // ALU IXH / IXL: 8
        Alu<y>(c, HalfReg<z, IY>(c));
    } else if constexpr (Op == 0xCB) {  // DD CB d op: 25 / 22 on memory, 18 on a register
        CbGroup(e, IY ? 0xFD : 0xDD);
        e.t += 2;
    } else if constexpr (Op == 0xE1) {  // POP IX: 14
        ix = e.ReadWord(c.RegSP);
        c.RegSP = static_cast<uint16_t>(c.RegSP + 2);
    } else if constexpr (Op == 0xE3) {  // EX (SP),IX: 23
        const uint16_t w = e.ReadWord(c.RegSP);
        e.WriteWord(c.RegSP, ix);
        ix = w;
        e.t += 3;
    } else if constexpr (Op == 0xE5) {  // PUSH IX: 15
        c.RegSP = static_cast<uint16_t>(c.RegSP - 2);
        e.WriteWord(c.RegSP, ix);
        e.t += 1;
    } else if constexpr (Op == 0xE9) {  // JP (IX): 8
        e.pc = ix;
    } else if constexpr (Op == 0xF9) {  // LD SP,IX: 10
        c.RegSP = ix;
        e.t += 2;
    } else {
        static_assert(Op != Op, "unhandled index opcode");
    }
}

template <bool IY>
NAVO_INLINE void IndexGroup(Core& e) {
#define NAVO_INDEX_CASE(n) \
    case n: IndexOperation<n, IY>(e); break;
    switch (e.FetchOpcode()) { NAVO_OPCODES_256(NAVO_INDEX_CASE) }
#undef NAVO_INDEX_CASE
}

}  // namespace navo::z80

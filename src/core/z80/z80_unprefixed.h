#pragma once
// Unprefixed Z80 instructions. One handler per opcode, specialised at compile time from
// the opcode's bit fields x (bits 6-7), y (bits 3-5), z (bits 0-2), p = y / 2, q = y % 2.
//
// Time model: every memory access adds 3 + wait states through the Core's access helpers;
// the handlers add their own internal T-states (the comments give the total at zero wait
// states, opcode fetch included). A condition that is not met skips its operand bytes
// without reading them and adds a fixed count instead.

#include <utility>

#include "core/z80/z80_helpers.h"

namespace navo::z80 {

NAVO_INLINE void CbGroup(Core& e, uint8_t prefix);
template <bool IY>
NAVO_INLINE void IndexGroup(Core& e);
NAVO_INLINE void EdGroup(Core& e);

NAVO_INLINE void Daa(CpuState& c) {
    const uint8_t oldF = c.RegF;
    uint8_t a = c.RegA;
    uint8_t f = oldF & (FlagN | FlagsKept);
    bool carry = false;
    if (!(oldF & FlagN)) {
        if ((a & 0x0F) > 9 || (oldF & FlagH)) {
            if (a + 6 > 0xFF) carry = true;
            a = static_cast<uint8_t>(a + 6);
            f |= FlagH;
        }
        if (a > 0x9F || (oldF & FlagC) || carry) {
            a = static_cast<uint8_t>(a + 0x60);
            f |= FlagC;
        }
    } else {
        if ((a & 0x0F) > 9 || (oldF & FlagH)) {
            a = static_cast<uint8_t>(a - 6);
            f |= FlagH;
        }
        if (a > 0x9F || (oldF & FlagC)) {
            a = static_cast<uint8_t>(a - 0x60);
            f |= FlagC;
        }
    }
    c.RegA = a;
    c.RegF = f | SZPTable[a];
}

template <uint8_t Op>
NAVO_INLINE void Unprefixed(Core& e) {
    CpuState& c = e.c;
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7, p = y >> 1, q = y & 1;

    if constexpr (Op == 0x00) {
        // NOP: 4
    } else if constexpr (Op == 0x08) {  // EX AF,AF': 4
        std::swap(c.RegA, c.RegAltA);
        std::swap(c.RegF, c.RegAltF);
    } else if constexpr (Op == 0x10) {  // DJNZ e: 13 jump, 8 no jump (operand skipped)
        if (--c.RegB != 0) {
            const int d = e.FetchDisplacement();
            e.pc = static_cast<uint16_t>(e.pc + d);
            e.t += 6;
        } else {
            ++e.pc;
            e.t += 4;
        }
    } else if constexpr (Op == 0x18) {  // JR e: 12
        const int d = e.FetchDisplacement();
        e.pc = static_cast<uint16_t>(e.pc + d);
        e.t += 5;
    } else if constexpr (x == 0 && z == 0) {  // JR cc,e: 12 taken, 7 not taken
        if (Condition<y - 4>(c.RegF)) {
            const int d = e.FetchDisplacement();
            e.pc = static_cast<uint16_t>(e.pc + d);
            e.t += 5;
        } else {
            ++e.pc;
            e.t += 3;
        }
    } else if constexpr (x == 0 && z == 1 && q == 0) {  // LD rr,nn: 10
        SetPair<p>(c, e.FetchWord());
    } else if constexpr (x == 0 && z == 1) {  // ADD HL,rr: 11
        c.SetHL(Add16(c, c.HL(), Pair<p>(c)));
        e.t += 7;
    } else if constexpr (Op == 0x02) {  // LD (BC),A: 7
        e.WriteByte(c.BC(), c.RegA);
    } else if constexpr (Op == 0x12) {  // LD (DE),A: 7
        e.WriteByte(c.DE(), c.RegA);
    } else if constexpr (Op == 0x22) {  // LD (nn),HL: 17
        e.WriteWord(e.FetchWord(), c.HL());
        e.t += 1;
    } else if constexpr (Op == 0x32) {  // LD (nn),A: 14
        e.WriteByte(e.FetchWord(), c.RegA);
        e.t += 1;
    } else if constexpr (Op == 0x0A) {  // LD A,(BC): 7
        c.RegA = e.ReadByte(c.BC());
    } else if constexpr (Op == 0x1A) {  // LD A,(DE): 7
        c.RegA = e.ReadByte(c.DE());
    } else if constexpr (Op == 0x2A) {  // LD HL,(nn): 17
        c.SetHL(e.ReadWord(e.FetchWord()));
        e.t += 1;
    } else if constexpr (Op == 0x3A) {  // LD A,(nn): 14
        c.RegA = e.ReadByte(e.FetchWord());
        e.t += 1;
    } else if constexpr (x == 0 && z == 3) {  // INC rr / DEC rr: 6
        SetPair<p>(c, static_cast<uint16_t>(Pair<p>(c) + (q == 0 ? 1 : -1)));
        e.t += 2;
    } else if constexpr (Op == 0x34 || Op == 0x35) {  // INC (HL) / DEC (HL): 12
        const uint16_t hl = c.HL();
        const uint8_t v = e.ReadByte(hl);
        e.WriteByte(hl, Op == 0x34 ? AluInc(c, v) : AluDec(c, v));
        e.t += 2;
    } else if constexpr (x == 0 && z == 4) {  // INC r: 4
        Reg8<y>(c) = AluInc(c, Reg8<y>(c));
    } else if constexpr (x == 0 && z == 5) {  // DEC r: 4
        Reg8<y>(c) = AluDec(c, Reg8<y>(c));
    } else if constexpr (Op == 0x36) {  // LD (HL),n: 11
        const uint8_t n = e.Fetch();
        e.WriteByte(c.HL(), n);
        e.t += 1;
    } else if constexpr (x == 0 && z == 6) {  // LD r,n: 7
        Reg8<y>(c) = e.Fetch();
    } else if constexpr (Op == 0x07) {  // RLCA: 4
        const uint8_t carry = c.RegA >> 7;
        c.RegA = static_cast<uint8_t>((c.RegA << 1) | carry);
        c.RegF = (c.RegF & (FlagS | FlagZ | FlagPV | FlagsKept)) | carry;
    } else if constexpr (Op == 0x0F) {  // RRCA: 4
        const uint8_t carry = c.RegA & 1;
        c.RegA = static_cast<uint8_t>((c.RegA >> 1) | (carry << 7));
        c.RegF = (c.RegF & (FlagS | FlagZ | FlagPV | FlagsKept)) | carry;
    } else if constexpr (Op == 0x17) {  // RLA: 4
        const uint8_t carry = c.RegA >> 7;
        c.RegA = static_cast<uint8_t>((c.RegA << 1) | (c.RegF & FlagC));
        c.RegF = (c.RegF & (FlagS | FlagZ | FlagPV | FlagsKept)) | carry;
    } else if constexpr (Op == 0x1F) {  // RRA: 4
        const uint8_t carry = c.RegA & 1;
        c.RegA = static_cast<uint8_t>((c.RegA >> 1) | ((c.RegF & FlagC) << 7));
        c.RegF = (c.RegF & (FlagS | FlagZ | FlagPV | FlagsKept)) | carry;
    } else if constexpr (Op == 0x27) {  // DAA: 4
        Daa(c);
    } else if constexpr (Op == 0x2F) {  // CPL: 4
        c.RegA ^= 0xFF;
        c.RegF |= FlagH | FlagN;
    } else if constexpr (Op == 0x37) {  // SCF: 4
        c.RegF = (c.RegF & ~(FlagH | FlagN)) | FlagC;
    } else if constexpr (Op == 0x3F) {  // CCF: 4
        const uint8_t oldC = c.RegF & FlagC;
        c.RegF = static_cast<uint8_t>((c.RegF & ~(FlagH | FlagN | FlagC)) | (oldC ? FlagH : FlagC));
    } else if constexpr (Op == 0x76) {  // HALT: 4 every pass
        e.Halt(texts::kStatusHalted, 1);
    } else if constexpr (x == 1 && z == 6) {  // LD r,(HL): 7
        Reg8<y>(c) = e.ReadByte(c.HL());
    } else if constexpr (x == 1 && y == 6) {  // LD (HL),r: 7
        e.WriteByte(c.HL(), Reg8<z>(c));
    } else if constexpr (x == 1) {  // LD r,r': 4
        if constexpr (y != z) Reg8<y>(c) = Reg8<z>(c);
    } else if constexpr (x == 2 && z == 6) {  // ALU (HL): 7
        Alu<y>(c, e.ReadByte(c.HL()));
    } else if constexpr (x == 2) {  // ALU r: 4
        Alu<y>(c, Reg8<z>(c));
    } else if constexpr (x == 3 && z == 0) {  // RET cc: 11 taken, 5 not taken
        if (Condition<y>(c.RegF)) e.PopPC();
        e.t += 1;
    } else if constexpr (x == 3 && z == 1 && q == 0) {  // POP rr: 11
        if constexpr (p == 0) e.PopPair(c.RegB, c.RegC);
        else if constexpr (p == 1) e.PopPair(c.RegD, c.RegE);
        else if constexpr (p == 2) e.PopPair(c.RegH, c.RegL);
        else e.PopPair(c.RegA, c.RegF);
        e.t += 1;
    } else if constexpr (Op == 0xC9) {  // RET: 10
        e.PopPC();
    } else if constexpr (Op == 0xD9) {  // EXX: 4
        std::swap(c.RegB, c.RegAltB);
        std::swap(c.RegC, c.RegAltC);
        std::swap(c.RegD, c.RegAltD);
        std::swap(c.RegE, c.RegAltE);
        std::swap(c.RegH, c.RegAltH);
        std::swap(c.RegL, c.RegAltL);
    } else if constexpr (Op == 0xE9) {  // JP (HL): 4
        e.pc = c.HL();
    } else if constexpr (Op == 0xF9) {  // LD SP,HL: 6
        c.RegSP = c.HL();
        e.t += 2;
    } else if constexpr (x == 3 && z == 2) {  // JP cc,nn: 10 either way (operand skipped)
        if (Condition<y>(c.RegF)) {
            e.pc = e.FetchWord();
        } else {
            e.pc = static_cast<uint16_t>(e.pc + 2);
            e.t += 6;
        }
    } else if constexpr (Op == 0xC3) {  // JP nn: 10
        e.pc = e.FetchWord();
    } else if constexpr (Op == 0xCB) {
        CbGroup(e, 0);
    } else if constexpr (Op == 0xD3) {  // OUT (n),A: 12
        const uint8_t port = e.Fetch();
        e.Out(port, c.RegA);
        e.t += 2;
    } else if constexpr (Op == 0xDB) {  // IN A,(n): 11
        const uint8_t port = e.Fetch();
        c.RegA = e.In(port);
        e.t += 1;
    } else if constexpr (Op == 0xE3) {  // EX (SP),HL: 19
        const uint16_t w = e.ReadWord(c.RegSP);
        e.WriteWord(c.RegSP, MakeWord(c.RegH, c.RegL));
        c.SetHL(w);
        e.t += 3;
    } else if constexpr (Op == 0xEB) {  // EX DE,HL: 4
        std::swap(c.RegD, c.RegH);
        std::swap(c.RegE, c.RegL);
    } else if constexpr (Op == 0xF3) {  // DI: 4
        e.DisableInterrupts();
    } else if constexpr (Op == 0xFB) {  // EI: 4
        e.EnableInterrupts();
    } else if constexpr (x == 3 && z == 4) {  // CALL cc,nn: 17 taken, 10 not taken
        if (Condition<y>(c.RegF)) {
            const uint16_t target = e.FetchWord();
            e.PushPC();
            e.pc = target;
            e.t += 1;
        } else {
            e.pc = static_cast<uint16_t>(e.pc + 2);
            e.t += 6;
        }
    } else if constexpr (x == 3 && z == 5 && q == 0) {  // PUSH rr: 12
        if constexpr (p == 0) e.PushPair(c.RegB, c.RegC);
        else if constexpr (p == 1) e.PushPair(c.RegD, c.RegE);
        else if constexpr (p == 2) e.PushPair(c.RegH, c.RegL);
        else e.PushPair(c.RegA, c.RegF);
        e.t += 2;
    } else if constexpr (Op == 0xCD) {  // CALL nn: 17
        const uint16_t target = e.FetchWord();
        e.PushPC();
        e.pc = target;
        e.t += 1;
    } else if constexpr (Op == 0xDD) {
        IndexGroup<false>(e);
    } else if constexpr (Op == 0xED) {
        EdGroup(e);
    } else if constexpr (Op == 0xFD) {
        IndexGroup<true>(e);
    } else if constexpr (x == 3 && z == 6) {  // ALU n: 7
        Alu<y>(c, e.Fetch());
    } else if constexpr (x == 3 && z == 7) {  // RST p: 11
        e.PushPC();
        e.pc = static_cast<uint16_t>(y * 8);
        e.t += 1;
    } else {
        static_assert(Op != Op, "unhandled opcode");
    }
}

}  // namespace navo::z80

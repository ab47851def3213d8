#pragma once
// The 8080/8085 instructions. One handler per opcode, specialised at compile time from
// the opcode's bit fields x (bits 6-7), y (bits 3-5), z (bits 0-2), p = y / 2, q = y % 2.
//
// Time model: the opcode fetch is one memory read plus 1; every memory access adds
// 3 + wait states through the Core's access helpers; the handlers add their own internal
// T-states (the comments give the total at zero wait states, opcode fetch included).
// A condition that is not met steps over its operand bytes without reading them.

#include <utility>

#include "core/exec/exec_core.h"
#include "core/i8080/i8080_alu.h"

namespace navo::i8080 {

using exec::Condition;
using exec::Core;
using exec::Pair;
using exec::Reg8;
using exec::SetPair;

// ADD, ADC, SUB, SBB, ANA, XRA, ORA, CMP by index.
template <int Op>
NAVO_INLINE void Alu(CpuState& c, uint8_t v) {
    if constexpr (Op == 0) Add8080(c, v);
    else if constexpr (Op == 1) Adc8080(c, v);
    else if constexpr (Op == 2) Sub8080(c, v);
    else if constexpr (Op == 3) Sbb8080(c, v);
    else if constexpr (Op == 4) Ana8080(c, v);
    else if constexpr (Op == 5) Xra8080(c, v);
    else if constexpr (Op == 6) Ora8080(c, v);
    else Cmp8080(c, v);
}

// The opcodes that the 8080 leaves undefined: each is a one-byte no-operation here.
constexpr bool IsUndefined(uint8_t op) {
    switch (op) {
        case 0x08: case 0x10: case 0x18: case 0x28: case 0x38:
        case 0xCB: case 0xD9: case 0xDD: case 0xED: case 0xFD: return true;
        default: return false;
    }
}

// RIM: the stored mask bits with SID in bit 7.
NAVO_INLINE void Rim(CpuState& c) { c.RegA = static_cast<uint8_t>(c.RimSimMask | (c.SidState ? 0x80 : 0)); }

// SIM: stores the mask bits; with bit 6 set, bit 7 drives SOD and its lamp.
NAVO_INLINE void Sim(Core& e) {
    CpuState& c = e.c;
    c.RimSimMask = c.RegA & 0x0F;
    if (c.RegA & 0x40) {
        c.SodState = (c.RegA & 0x80) != 0;
        e.Outside([on = c.SodState](Machine& m) { m.Panel->SetSodLamp(on); });
    }
}

template <uint8_t Op>
NAVO_INLINE void Instruction(Core& e) {
    CpuState& c = e.c;
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7, p = y >> 1, q = y & 1;

    if constexpr (Op == 0x00 || IsUndefined(Op)) {
        // NOP and the undefined opcodes: 4
    } else if constexpr (Op == 0x20) {  // RIM: 4
        Rim(c);
    } else if constexpr (Op == 0x30) {  // SIM: 4
        Sim(e);
    } else if constexpr (x == 0 && z == 1 && q == 0) {  // LXI: 10
        if constexpr (p == 3) {
            c.RegSP = e.FetchWord();
        } else {
            uint8_t& low = Reg8<2 * p + 1>(c);
            uint8_t& high = Reg8<2 * p>(c);
            low = e.Fetch();
            high = e.Fetch();
        }
    } else if constexpr (x == 0 && z == 1) {  // DAD: 10
        c.SetHL(Dad8080(c, c.HL(), Pair<p>(c)));
        e.t += 6;
    } else if constexpr (Op == 0x02) {  // STAX B: 7
        e.WriteByte(c.BC(), c.RegA);
    } else if constexpr (Op == 0x12) {  // STAX D: 7
        e.WriteByte(c.DE(), c.RegA);
    } else if constexpr (Op == 0x22) {  // SHLD: 17
        e.WriteWord(e.FetchWord(), c.HL());
        e.t += 1;
    } else if constexpr (Op == 0x32) {  // STA: 14
        e.WriteByte(e.FetchWord(), c.RegA);
        e.t += 1;
    } else if constexpr (Op == 0x0A) {  // LDAX B: 7
        c.RegA = e.ReadByte(c.BC());
    } else if constexpr (Op == 0x1A) {  // LDAX D: 7
        c.RegA = e.ReadByte(c.DE());
    } else if constexpr (Op == 0x2A) {  // LHLD: 17
        c.SetHL(e.ReadWord(e.FetchWord()));
        e.t += 1;
    } else if constexpr (Op == 0x3A) {  // LDA: 14
        c.RegA = e.ReadByte(e.FetchWord());
        e.t += 1;
    } else if constexpr (x == 0 && z == 3) {  // INX / DCX: 5
        SetPair<p>(c, static_cast<uint16_t>(Pair<p>(c) + (q == 0 ? 1 : -1)));
        e.t += 1;
    } else if constexpr (Op == 0x34 || Op == 0x35) {  // INR M / DCR M: 11
        const uint16_t hl = c.HL();
        const uint8_t v = e.ReadByte(hl);
        e.WriteByte(hl, Op == 0x34 ? Inr8080(c, v) : Dcr8080(c, v));
        e.t += 1;
    } else if constexpr (x == 0 && z == 4) {  // INR r: 5
        Reg8<y>(c) = Inr8080(c, Reg8<y>(c));
        e.t += 1;
    } else if constexpr (x == 0 && z == 5) {  // DCR r: 5
        Reg8<y>(c) = Dcr8080(c, Reg8<y>(c));
        e.t += 1;
    } else if constexpr (Op == 0x36) {  // MVI M: 11
        const uint8_t n = e.Fetch();
        e.WriteByte(c.HL(), n);
        e.t += 1;
    } else if constexpr (x == 0 && z == 6) {  // MVI r: 7
        Reg8<y>(c) = e.Fetch();
    } else if constexpr (Op == 0x07) {  // RLC: 4
        const uint8_t carry = c.RegA >> 7;
        c.RegA = static_cast<uint8_t>((c.RegA << 1) | carry);
        c.RegF = static_cast<uint8_t>((c.RegF & ~FlagC) | carry);
    } else if constexpr (Op == 0x0F) {  // RRC: 4
        const uint8_t carry = c.RegA & 1;
        c.RegA = static_cast<uint8_t>((c.RegA >> 1) | (carry << 7));
        c.RegF = static_cast<uint8_t>((c.RegF & ~FlagC) | carry);
    } else if constexpr (Op == 0x17) {  // RAL: 4
        const uint8_t carry = c.RegA >> 7;
        c.RegA = static_cast<uint8_t>((c.RegA << 1) | (c.RegF & FlagC));
        c.RegF = static_cast<uint8_t>((c.RegF & ~FlagC) | carry);
    } else if constexpr (Op == 0x1F) {  // RAR: 4
        const uint8_t carry = c.RegA & 1;
        c.RegA = static_cast<uint8_t>((c.RegA >> 1) | ((c.RegF & FlagC) << 7));
        c.RegF = static_cast<uint8_t>((c.RegF & ~FlagC) | carry);
    } else if constexpr (Op == 0x27) {  // DAA: 4
        Daa8080(c);
    } else if constexpr (Op == 0x2F) {  // CMA: 4
        c.RegA ^= 0xFF;
    } else if constexpr (Op == 0x37) {  // STC: 4
        c.RegF |= FlagC;
    } else if constexpr (Op == 0x3F) {  // CMC: 4
        c.RegF ^= FlagC;
    } else if constexpr (Op == 0x76) {  // HLT: 4 every pass
        e.Halt(texts::kStatusHalted, 1);
    } else if constexpr (x == 1 && z == 6) {  // MOV r,M: 7
        Reg8<y>(c) = e.ReadByte(c.HL());
    } else if constexpr (x == 1 && y == 6) {  // MOV M,r: 7
        e.WriteByte(c.HL(), Reg8<z>(c));
    } else if constexpr (x == 1) {  // MOV r,r': 4
        if constexpr (y != z) Reg8<y>(c) = Reg8<z>(c);
    } else if constexpr (x == 2 && z == 6) {  // ALU M: 7
        Alu<y>(c, e.ReadByte(c.HL()));
    } else if constexpr (x == 2) {  // ALU r: 4
        Alu<y>(c, Reg8<z>(c));
    } else if constexpr (x == 3 && z == 0) {  // Rcc: 11 taken, 5 not taken
        if (Condition<y>(c.RegF)) e.PopPC();
        e.t += 1;
    } else if constexpr (x == 3 && z == 1 && q == 0) {  // POP: 11
        if constexpr (p == 0) e.PopPair(c.RegB, c.RegC);
        else if constexpr (p == 1) e.PopPair(c.RegD, c.RegE);
        else if constexpr (p == 2) e.PopPair(c.RegH, c.RegL);
        else e.PopPair(c.RegA, c.RegF);
        e.t += 1;
    } else if constexpr (Op == 0xC9) {  // RET: 10
        e.PopPC();
    } else if constexpr (Op == 0xE9) {  // PCHL: 5
        e.pc = c.HL();
        e.t += 1;
    } else if constexpr (Op == 0xF9) {  // SPHL: 5
        c.RegSP = c.HL();
        e.t += 1;
    } else if constexpr (x == 3 && z == 2) {  // Jcc: 10 either way
        if (Condition<y>(c.RegF)) {
            e.pc = e.FetchWord();
        } else {
            e.pc = static_cast<uint16_t>(e.pc + 2);
            e.t += 6;
        }
    } else if constexpr (Op == 0xC3) {  // JMP: 10
        e.pc = e.FetchWord();
    } else if constexpr (Op == 0xD3) {  // OUT: 11
        const uint8_t port = e.Fetch();
        e.Out(port, c.RegA);
        e.t += 1;
    } else if constexpr (Op == 0xDB) {  // IN: 11
        const uint8_t port = e.Fetch();
        c.RegA = e.In(port);
        e.t += 1;
    } else if constexpr (Op == 0xE3) {  // XTHL: 18
        const uint16_t w = e.ReadWord(c.RegSP);
        e.WriteWord(c.RegSP, c.HL());
        c.SetHL(w);
        e.t += 2;
    } else if constexpr (Op == 0xEB) {  // XCHG: 4
        std::swap(c.RegD, c.RegH);
        std::swap(c.RegE, c.RegL);
    } else if constexpr (Op == 0xF3) {  // DI: 4
        e.DisableInterrupts();
    } else if constexpr (Op == 0xFB) {  // EI: 4
        e.EnableInterrupts();
    } else if constexpr (x == 3 && z == 4) {  // Ccc: 17 taken, 11 not taken
        if (Condition<y>(c.RegF)) {
            const uint16_t target = e.FetchWord();
            e.PushPC();
            e.pc = target;
            e.t += 1;
        } else {
            e.pc = static_cast<uint16_t>(e.pc + 2);
            e.t += 7;
        }
    } else if constexpr (x == 3 && z == 5 && q == 0) {  // PUSH: 12
        if constexpr (p == 0) e.PushPair(c.RegB, c.RegC);
        else if constexpr (p == 1) e.PushPair(c.RegD, c.RegE);
        else if constexpr (p == 2) e.PushPair(c.RegH, c.RegL);
        else e.PushPair(c.RegA, c.RegF);
        e.t += 2;
    } else if constexpr (Op == 0xCD) {  // CALL: 17
        const uint16_t target = e.FetchWord();
        e.PushPC();
        e.pc = target;
        e.t += 1;
    } else if constexpr (x == 3 && z == 6) {  // ADI ... CPI: 7
        Alu<y>(c, e.Fetch());
    } else if constexpr (x == 3 && z == 7) {  // RST n: 11
        e.PushPC();
        e.pc = static_cast<uint16_t>(y * 8);
        e.t += 1;
    } else {
        static_assert(Op != Op, "unhandled opcode");
    }
}

}  // namespace navo::i8080

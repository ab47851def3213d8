// The 8080/8085 instructions. One handler per opcode, specialised at compile time from
// the opcode's bit fields x (bits 6-7), y (bits 3-5), z (bits 0-2), p = y / 2, q = y % 2,
// and dispatched through one 256-entry table.
//
// Time model: the opcode fetch is one memory read plus 1; every memory access adds
// 3 + wait states through the access helpers; the handlers add their own internal
// T-states (the comments give the total at zero wait states, opcode fetch included).
// A condition that is not met steps over its operand bytes without reading them.

#include <array>
#include <utility>

#include "core/cpu_access.h"
#include "core/halt.h"
#include "core/i8080/i8080_alu.h"
#include "core/i8080/i8080_executor.h"

namespace navo {
namespace {

using namespace i8080;

// Register by opcode index: 0 B, 1 C, 2 D, 3 E, 4 H, 5 L, 7 A (6 is the memory operand M).
template <int R>
inline uint8_t& Reg(CpuState& c) {
    static_assert(R >= 0 && R <= 7 && R != 6);
    if constexpr (R == 0) return c.RegB;
    else if constexpr (R == 1) return c.RegC;
    else if constexpr (R == 2) return c.RegD;
    else if constexpr (R == 3) return c.RegE;
    else if constexpr (R == 4) return c.RegH;
    else if constexpr (R == 5) return c.RegL;
    else return c.RegA;
}

// Register pair by index: 0 B (BC), 1 D (DE), 2 H (HL), 3 SP.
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

// ADD, ADC, SUB, SBB, ANA, XRA, ORA, CMP by index.
template <int Op>
inline void Alu(CpuState& c, uint8_t v) {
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
inline void Rim(CpuState& c) { c.RegA = static_cast<uint8_t>(c.RimSimMask | (c.SidState ? 0x80 : 0)); }

// SIM: stores the mask bits; with bit 6 set, bit 7 drives SOD and its lamp.
inline void Sim(Machine& m) {
    CpuState& c = m.Cpu;
    c.RimSimMask = c.RegA & 0x0F;
    if (c.RegA & 0x40) {
        c.SodState = (c.RegA & 0x80) != 0;
        m.Host.SetSodLamp(c.SodState);
    }
}

template <uint8_t Op>
void Execute(Machine& m) {
    CpuState& c = m.Cpu;
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7, p = y >> 1, q = y & 1;

    if constexpr (Op == 0x00 || IsUndefined(Op)) {
        // NOP and the undefined opcodes: 4
    } else if constexpr (Op == 0x20) {  // RIM: 4
        Rim(c);
    } else if constexpr (Op == 0x30) {  // SIM: 4
        Sim(m);
    } else if constexpr (x == 0 && z == 1 && q == 0) {  // LXI: 10
        if constexpr (p == 3) {
            c.RegSP = FetchWord(m);
        } else {
            uint8_t& low = Reg<2 * p + 1>(c);
            uint8_t& high = Reg<2 * p>(c);
            low = FetchByte(m);
            high = FetchByte(m);
        }
    } else if constexpr (x == 0 && z == 1) {  // DAD: 10
        c.SetHL(Dad8080(c, c.HL(), Pair<p>(c)));
        m.TStates += 6;
    } else if constexpr (Op == 0x02) {  // STAX B: 7
        WriteByte(m, c.BC(), c.RegA);
    } else if constexpr (Op == 0x12) {  // STAX D: 7
        WriteByte(m, c.DE(), c.RegA);
    } else if constexpr (Op == 0x22) {  // SHLD: 17
        WriteWordSplit(m, FetchWord(m), c.RegH, c.RegL);
        m.TStates += 1;
    } else if constexpr (Op == 0x32) {  // STA: 14
        WriteByte(m, FetchWord(m), c.RegA);
        m.TStates += 1;
    } else if constexpr (Op == 0x0A) {  // LDAX B: 7
        c.RegA = ReadByte(m, c.BC());
    } else if constexpr (Op == 0x1A) {  // LDAX D: 7
        c.RegA = ReadByte(m, c.DE());
    } else if constexpr (Op == 0x2A) {  // LHLD: 17
        ReadWordSplit(m, c.RegH, c.RegL, FetchWord(m));
        m.TStates += 1;
    } else if constexpr (Op == 0x3A) {  // LDA: 14
        c.RegA = ReadByte(m, FetchWord(m));
        m.TStates += 1;
    } else if constexpr (x == 0 && z == 3) {  // INX / DCX: 5
        SetPair<p>(c, static_cast<uint16_t>(Pair<p>(c) + (q == 0 ? 1 : -1)));
        m.TStates += 1;
    } else if constexpr (Op == 0x34 || Op == 0x35) {  // INR M / DCR M: 11
        const uint16_t hl = c.HL();
        const uint8_t v = ReadByte(m, hl);
        WriteByte(m, hl, Op == 0x34 ? Inr8080(c, v) : Dcr8080(c, v));
        m.TStates += 1;
    } else if constexpr (x == 0 && z == 4) {  // INR r: 5
        Reg<y>(c) = Inr8080(c, Reg<y>(c));
        m.TStates += 1;
    } else if constexpr (x == 0 && z == 5) {  // DCR r: 5
        Reg<y>(c) = Dcr8080(c, Reg<y>(c));
        m.TStates += 1;
    } else if constexpr (Op == 0x36) {  // MVI M: 11
        const uint8_t n = FetchByte(m);
        WriteByte(m, c.HL(), n);
        m.TStates += 1;
    } else if constexpr (x == 0 && z == 6) {  // MVI r: 7
        Reg<y>(c) = FetchByte(m);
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
        HaltPass(m, "Halted", 1);
    } else if constexpr (x == 1 && z == 6) {  // MOV r,M: 7
        Reg<y>(c) = ReadByte(m, c.HL());
    } else if constexpr (x == 1 && y == 6) {  // MOV M,r: 7
        WriteByte(m, c.HL(), Reg<z>(c));
    } else if constexpr (x == 1) {  // MOV r,r': 4
        if constexpr (y != z) Reg<y>(c) = Reg<z>(c);
    } else if constexpr (x == 2 && z == 6) {  // ALU M: 7
        Alu<y>(c, ReadByte(m, c.HL()));
    } else if constexpr (x == 2) {  // ALU r: 4
        Alu<y>(c, Reg<z>(c));
    } else if constexpr (x == 3 && z == 0) {  // Rcc: 11 taken, 5 not taken
        if (Condition<y>(c.RegF)) PopPC(m);
        m.TStates += 1;
    } else if constexpr (x == 3 && z == 1 && q == 0) {  // POP: 11
        if constexpr (p == 0) PopPair(m, c.RegB, c.RegC);
        else if constexpr (p == 1) PopPair(m, c.RegD, c.RegE);
        else if constexpr (p == 2) PopPair(m, c.RegH, c.RegL);
        else PopPair(m, c.RegA, c.RegF);
        m.TStates += 1;
    } else if constexpr (Op == 0xC9) {  // RET: 10
        PopPC(m);
    } else if constexpr (Op == 0xE9) {  // PCHL: 5
        c.RegPC = c.HL();
        m.TStates += 1;
    } else if constexpr (Op == 0xF9) {  // SPHL: 5
        c.RegSP = c.HL();
        m.TStates += 1;
    } else if constexpr (x == 3 && z == 2) {  // Jcc: 10 either way
        if (Condition<y>(c.RegF)) {
            c.RegPC = FetchWord(m);
        } else {
            c.RegPC = static_cast<uint16_t>(c.RegPC + 2);
            m.TStates += 6;
        }
    } else if constexpr (Op == 0xC3) {  // JMP: 10
        c.RegPC = FetchWord(m);
    } else if constexpr (Op == 0xD3) {  // OUT: 11
        const uint8_t port = FetchByte(m);
        OutPort(m, port, c.RegA);
        m.TStates += 1;
    } else if constexpr (Op == 0xDB) {  // IN: 11
        const uint8_t port = FetchByte(m);
        c.RegA = InPort(m, port);
        m.TStates += 1;
    } else if constexpr (Op == 0xE3) {  // XTHL: 18
        const uint16_t w = ReadWord(m, c.RegSP);
        WriteWordSplit(m, c.RegSP, c.RegH, c.RegL);
        c.SetHL(w);
        m.TStates += 2;
    } else if constexpr (Op == 0xEB) {  // XCHG: 4
        std::swap(c.RegD, c.RegH);
        std::swap(c.RegE, c.RegL);
    } else if constexpr (Op == 0xF3) {  // DI: 4
        m.Ints.IFF1 = 0;
        m.Ints.IFF2 = 0;
    } else if constexpr (Op == 0xFB) {  // EI: 4
        m.Ints.IFF1 = 1;
        m.Ints.IFF2 = 1;
        m.Ints.EIDelay = true;
    } else if constexpr (x == 3 && z == 4) {  // Ccc: 17 taken, 11 not taken
        if (Condition<y>(c.RegF)) {
            const uint16_t target = FetchWord(m);
            PushPC(m);
            c.RegPC = target;
            m.TStates += 1;
        } else {
            c.RegPC = static_cast<uint16_t>(c.RegPC + 2);
            m.TStates += 7;
        }
    } else if constexpr (x == 3 && z == 5 && q == 0) {  // PUSH: 12
        if constexpr (p == 0) PushPair(m, c.RegB, c.RegC);
        else if constexpr (p == 1) PushPair(m, c.RegD, c.RegE);
        else if constexpr (p == 2) PushPair(m, c.RegH, c.RegL);
        else PushPair(m, c.RegA, c.RegF);
        m.TStates += 2;
    } else if constexpr (Op == 0xCD) {  // CALL: 17
        const uint16_t target = FetchWord(m);
        PushPC(m);
        c.RegPC = target;
        m.TStates += 1;
    } else if constexpr (x == 3 && z == 6) {  // ADI ... CPI: 7
        Alu<y>(c, FetchByte(m));
    } else if constexpr (x == 3 && z == 7) {  // RST n: 11
        PushPC(m);
        c.RegPC = static_cast<uint16_t>(y * 8);
        m.TStates += 1;
    } else {
        static_assert(Op != Op, "unhandled opcode");
    }
}

using Handler = void (*)(Machine&);

template <std::size_t... I>
constexpr std::array<Handler, 256> MakeTable(std::index_sequence<I...>) {
    return {&Execute<static_cast<uint8_t>(I)>...};
}
constexpr std::array<Handler, 256> kHandlers = MakeTable(std::make_index_sequence<256>{});

}  // namespace

void Execute8080(Machine& m) {
    const uint8_t op = FetchByte(m);
    m.TStates += 1;
    kHandlers[op](m);
}

}  // namespace navo

#pragma once
// The ED group: I/O through port C, 16-bit ADC/SBC, pair loads from and to memory, NEG,
// RETN and RETI with the interrupt stubs, IM, the I and R loads, RRD/RLD, the block
// instructions, and the Z180 extensions (IN0, OUT0, TST, TSTIO, MLT, SLP, OTIM, OTDM,
// OTIMR, OTDMR), executed whatever the processor type. A second byte the group does not
// define ends the instruction after its two fetches (8 T-states, R + 2).
//
// A repeating block instruction does one step per call and steps PC back to its ED byte
// while it goes on, so the run loop can serve breakpoints, timers and interrupts between
// steps. Time at zero wait states, both fetches included, in the comments.

#include "core/z80/z80_helpers.h"

namespace navo::z80 {

NAVO_INLINE void RepeatInstruction(Core& e) { e.pc = static_cast<uint16_t>(e.pc - 2); }

// LDI / LDD / LDIR / LDDR step: 16, repeating 21.
template <int Dir, bool Repeat>
NAVO_INLINE void BlockLoad(Core& e) {
    CpuState& c = e.c;
    const uint8_t v = e.ReadByte(c.HL());
    e.WriteByte(c.DE(), v);
    c.SetDE(static_cast<uint16_t>(c.DE() + Dir));
    c.SetHL(static_cast<uint16_t>(c.HL() + Dir));
    c.SetBC(static_cast<uint16_t>(c.BC() - 1));
    c.RegF &= 0xE9;
    if constexpr (Repeat) {
        if (c.BC() != 0) {
            RepeatInstruction(e);
            e.t += 7;
        } else {
            e.t += 2;
        }
    } else {
        if (c.BC() != 0) c.RegF |= FlagPV;
        e.t += 2;
    }
}

// CPI / CPD / CPIR / CPDR step: 13; repeating CPIR/CPDR 13, last 18.
template <int Dir, bool Repeat>
NAVO_INLINE void BlockCompare(Core& e) {
    CpuState& c = e.c;
    const uint8_t v = e.ReadByte(c.HL());
    const uint8_t diff = static_cast<uint8_t>(c.RegA - v);
    uint8_t f = (c.RegF & 0x29) | FlagN | (diff & FlagS);
    if ((c.RegA & 0x0F) < (v & 0x0F)) f |= FlagH;
    if (c.RegA == v) f |= FlagZ;
    c.SetHL(static_cast<uint16_t>(c.HL() + Dir));
    c.SetBC(static_cast<uint16_t>(c.BC() - 1));
    if (c.BC() != 0) f |= FlagPV;
    c.RegF = f;
    if constexpr (Repeat) {
        if (c.BC() != 0 && c.RegA != v) {
            RepeatInstruction(e);
            e.t += 2;
        } else {
            e.t += 7;
        }
    } else {
        e.t += 2;
    }
}

// F after a block input or output step: Z and N cleared, N = bit 7 of the byte, Z when B is 0.
NAVO_INLINE void BlockIOFlags(CpuState& c, uint8_t v) {
    c.RegF = static_cast<uint8_t>((c.RegF & 0xBD) | ((v & 0x80) ? FlagN : 0) | (c.RegB == 0 ? FlagZ : 0));
}

// INI / IND / INIR / INDR: 16; INIR repeating 21, last 16; INDR repeating 16, last 21.
// OUTI / OUTD / OTIR / OTDR: the same with a read and an output.
template <bool Input, int Dir, bool Repeat>
NAVO_INLINE void BlockIO(Core& e) {
    CpuState& c = e.c;
    uint8_t v;
    if constexpr (Input) {
        v = e.In(c.RegC);
        e.WriteByte(c.HL(), v);
    } else {
        v = e.ReadByte(c.HL());
        e.Out(c.RegC, v);
    }
    c.SetHL(static_cast<uint16_t>(c.HL() + Dir));
    --c.RegB;
    BlockIOFlags(c, v);
    if constexpr (Repeat) {
        constexpr int kRepeating = Dir > 0 ? 7 : 2;
        constexpr int kLast = Dir > 0 ? 2 : 7;
        if (c.RegB != 0) {
            RepeatInstruction(e);
            e.t += kRepeating;
        } else {
            e.t += kLast;
        }
    } else {
        e.t += 2;
    }
}

// OTIM / OTDM (14) and OTIMR / OTDMR (14 every pass).
template <int Dir, bool Repeat>
NAVO_INLINE void OutputMultiple(Core& e) {
    CpuState& c = e.c;
    c.RegF &= FlagsKept;
    const uint8_t v = e.ReadByte(c.HL());
    e.Out(c.RegC, v);
    c.RegC = static_cast<uint8_t>(c.RegC + Dir);
    c.SetHL(static_cast<uint16_t>(c.HL() + Dir));
    const uint8_t nFlag = (v & 0x80) ? FlagN : 0;
    if constexpr (Repeat) {
        --c.RegB;
        if (c.RegB != 0) {
            RepeatInstruction(e);
        } else {
            c.RegF = FlagZ | FlagPV | nFlag;
        }
    } else {
        if ((c.RegB & 0x0F) == 0) c.RegF |= FlagH;
        if (c.RegB == 0x80) c.RegF |= FlagPV;
        --c.RegB;
        c.RegF |= (c.RegB & FlagS) | nFlag | (c.RegB == 0 ? FlagZ : 0);
    }
}

// ADC HL,rr / SBC HL,rr: H and bits 20h/08h kept, N set for SBC.
template <bool Subtract>
NAVO_INLINE void Arith16(CpuState& c, uint16_t operand) {
    const int carry = c.RegF & FlagC;
    const uint16_t hl = c.HL();
    uint8_t f = (c.RegF & 0x38) | (Subtract ? FlagN : 0);
    int signedResult, unsignedResult;
    if constexpr (Subtract) {
        signedResult = SignedWord(hl) - SignedWord(operand) - carry;
        unsignedResult = hl - operand - carry;
        if (unsignedResult < 0) f |= FlagC;
    } else {
        signedResult = SignedWord(hl) + SignedWord(operand) + carry;
        unsignedResult = hl + operand + carry;
        if (unsignedResult > 0xFFFF) f |= FlagC;
    }
    if (signedResult < -0x8000 || signedResult > 0x7FFF) f |= FlagPV;
    const uint16_t result = static_cast<uint16_t>(unsignedResult);
    if (result == 0) f |= FlagZ;
    if (result & 0x8000) f |= FlagS;
    c.RegF = f;
    c.SetHL(result);
}

// F after an input into a register: S, Z and parity from the byte, H and N cleared.
NAVO_INLINE void InputFlags(CpuState& c, uint8_t v) { c.RegF = (c.RegF & 0x29) | SZPTable[v]; }

template <uint8_t Op>
NAVO_INLINE void EdOperation(Core& e) {
    CpuState& c = e.c;
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7, p = y >> 1, q = y & 1;

    if constexpr (x == 0 && z == 0 && y != 6) {  // IN0 r,(n): 14
        const uint8_t v = e.In(e.Fetch());
        Reg8<y>(c) = v;
        InputFlags(c, v);
    } else if constexpr (Op == 0x30) {  // IN0 (n): F loaded whole, 14
        c.RegF = e.In(e.Fetch());
    } else if constexpr (x == 0 && z == 1 && y != 6) {  // OUT0 (n),r: 14
        e.Out(e.Fetch(), Reg8<y>(c));
    } else if constexpr (Op == 0x31) {  // operand fetched, nothing written: 11
        e.Fetch();
    } else if constexpr (Op == 0x34) {  // TST (HL): 11
        AluTst(c, e.ReadByte(MakeWord(c.RegH, c.RegL)));
    } else if constexpr (x == 0 && z == 4) {  // TST r: 8
        AluTst(c, Reg8<y>(c));
    } else if constexpr (x == 1 && z == 0 && y != 6) {  // IN r,(C): 12
        const uint8_t v = e.In(c.RegC);
        Reg8<y>(c) = v;
        InputFlags(c, v);
        e.t += 1;
    } else if constexpr (Op == 0x70) {  // IN F,(C): 11
        c.RegF = e.In(c.RegC);
    } else if constexpr (x == 1 && z == 1 && y != 6) {  // OUT (C),r: 12
        e.Out(c.RegC, Reg8<y>(c));
        e.t += 1;
    } else if constexpr (Op == 0x71) {  // OUT (C),0: 11
        e.Out(c.RegC, 0);
    } else if constexpr (x == 1 && z == 2) {  // SBC HL,rr / ADC HL,rr: 15
        Arith16<q == 0>(c, Pair<p>(c));
        e.t += 7;
    } else if constexpr (x == 1 && z == 3 && q == 0) {  // LD (nn),rr: 20
        e.WriteWord(e.FetchWord(), Pair<p>(c));
    } else if constexpr (x == 1 && z == 3) {  // LD rr,(nn): 20
        SetPair<p>(c, e.ReadWord(e.FetchWord()));
    } else if constexpr (Op == 0x44) {  // NEG: 8
        const uint8_t a = c.RegA;
        uint8_t f = (c.RegF & FlagsKept) | FlagN;
        if (a & 0x0F) f |= FlagH;
        if (a == 0x80) f |= FlagPV;
        if (a != 0) f |= FlagC;
        c.RegA = static_cast<uint8_t>(0 - a);
        c.RegF = f | SZTable[c.RegA];
    } else if constexpr (Op == 0x45) {  // RETN: 14
        e.PopPC();
        e.Outside([](Machine& m) {
            if (m.Ints.IFF1 == 0 && m.Ints.IFF2 != 0) ++m.Ints.Enables;
            m.Ints.IFF1 = m.Ints.IFF2;
            FinishInterruptOnRetn(m.Ints);
        });
    } else if constexpr (Op == 0x4D) {  // RETI: 14
        e.PopPC();
        e.Outside([](Machine& m) {
            if (m.Ints.IFF1 == 0 && m.Ints.IFF2 != 0) ++m.Ints.Enables;
            m.Ints.IFF1 = m.Ints.IFF2;
            FinishInterruptOnReti(m.Ints);
        });
    } else if constexpr (Op == 0x46 || Op == 0x56 || Op == 0x5E) {  // IM 0/1/2: 8
        c.InterruptMode = Op == 0x46 ? 0 : (Op == 0x56 ? 1 : 2);
    } else if constexpr (Op == 0x47) {  // LD I,A: 9
        c.RegI = c.RegA;
        e.t += 1;
    } else if constexpr (Op == 0x4F) {  // LD R,A: 9
        e.SetR(c.RegA);
        e.t += 1;
    } else if constexpr (Op == 0x57 || Op == 0x5F) {  // LD A,I / LD A,R: 9
        c.RegA = Op == 0x57 ? c.RegI : e.R();
        c.RegF = static_cast<uint8_t>((c.RegF & 0x29) | SZTable[c.RegA] | (e.Ints().IFF2 == 1 ? FlagPV : 0));
        e.t += 1;
    } else if constexpr (Op == 0x67 || Op == 0x6F) {  // RRD / RLD: 18
        const uint16_t hl = c.HL();
        const uint8_t v = e.ReadByte(hl);
        if constexpr (Op == 0x67) {
            e.WriteByte(hl, static_cast<uint8_t>(((c.RegA & 0x0F) << 4) | (v >> 4)));
            c.RegA = static_cast<uint8_t>((c.RegA & 0xF0) | (v & 0x0F));
        } else {
            e.WriteByte(hl, static_cast<uint8_t>(((v & 0x0F) << 4) | (c.RegA & 0x0F)));
            c.RegA = static_cast<uint8_t>((c.RegA & 0xF0) | (v >> 4));
        }
        c.RegF = (c.RegF & 0x29) | SZPTable[c.RegA];
        e.t += 4;
    } else if constexpr (Op == 0x64) {  // TST n: 11
        AluTst(c, e.Fetch());
    } else if constexpr (Op == 0x74) {  // TSTIO n: 14
        AluTst(c, e.In(e.Fetch()));
    } else if constexpr (x == 1 && z == 4 && q == 1) {  // MLT rr: 8
        const uint16_t pair = Pair<p>(c);
        SetPair<p>(c, static_cast<uint16_t>((pair >> 8) * (pair & 0xFF)));
    } else if constexpr (Op == 0x76) {  // SLP: 8 every pass
        e.Halt(texts::kStatusSleeping, 2);
    } else if constexpr (Op == 0x83) {
        OutputMultiple<1, false>(e);
    } else if constexpr (Op == 0x8B) {
        OutputMultiple<-1, false>(e);
    } else if constexpr (Op == 0x93) {
        OutputMultiple<1, true>(e);
    } else if constexpr (Op == 0x9B) {
        OutputMultiple<-1, true>(e);
    } else if constexpr (Op == 0xA0) {
        BlockLoad<1, false>(e);
    } else if constexpr (Op == 0xA8) {
        BlockLoad<-1, false>(e);
    } else if constexpr (Op == 0xB0) {
        BlockLoad<1, true>(e);
    } else if constexpr (Op == 0xB8) {
        BlockLoad<-1, true>(e);
    } else if constexpr (Op == 0xA1) {
        BlockCompare<1, false>(e);
    } else if constexpr (Op == 0xA9) {
        BlockCompare<-1, false>(e);
    } else if constexpr (Op == 0xB1) {
        BlockCompare<1, true>(e);
    } else if constexpr (Op == 0xB9) {
        BlockCompare<-1, true>(e);
    } else if constexpr (Op == 0xA2) {
        BlockIO<true, 1, false>(e);
    } else if constexpr (Op == 0xAA) {
        BlockIO<true, -1, false>(e);
    } else if constexpr (Op == 0xB2) {
        BlockIO<true, 1, true>(e);
    } else if constexpr (Op == 0xBA) {
        BlockIO<true, -1, true>(e);
    } else if constexpr (Op == 0xA3) {
        BlockIO<false, 1, false>(e);
    } else if constexpr (Op == 0xAB) {
        BlockIO<false, -1, false>(e);
    } else if constexpr (Op == 0xB3) {
        BlockIO<false, 1, true>(e);
    } else if constexpr (Op == 0xBB) {
        BlockIO<false, -1, true>(e);
    } else {
        // Not defined in this group: nothing beyond the two fetches (8).
    }
}

NAVO_INLINE void EdGroup(Core& e) {
#define NAVO_ED_CASE(n) \
    case n: EdOperation<n>(e); break;
    switch (e.FetchOpcode()) { NAVO_OPCODES_256(NAVO_ED_CASE) }
#undef NAVO_ED_CASE
}

}  // namespace navo::z80

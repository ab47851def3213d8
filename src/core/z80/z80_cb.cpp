// The CB group: rotates and shifts, BIT, RES and SET on a register or on the memory byte
// at HL, or at IX+d / IY+d after DD CB / FD CB (where the register columns still work on
// the register alone and never touch memory).
//
// Time at zero wait states, CB prefix included: register 8, BIT b,(HL) 12, the other
// (HL) forms 15.

#include <array>
#include <utility>

#include "core/z80/z80_common.h"
#include "core/z80/z80_executor.h"

namespace navo {

namespace {
// F after a rotate or shift: S, Z and parity of the result, H and N cleared, bits 20h/08h kept.
inline uint8_t ShiftFlags(const CpuState& c, uint8_t result, uint8_t carry) {
    return (c.RegF & FlagsKept) | carry | SZPTable[result];
}
}  // namespace

uint8_t ShiftRlc(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v << 1) | (v >> 7));
    c.RegF = ShiftFlags(c, r, v >> 7);
    return r;
}
uint8_t ShiftRrc(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v >> 1) | (v << 7));
    c.RegF = ShiftFlags(c, r, v & 1);
    return r;
}
uint8_t ShiftRl(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v << 1) | (c.RegF & FlagC));
    c.RegF = ShiftFlags(c, r, v >> 7);
    return r;
}
uint8_t ShiftRr(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v >> 1) | ((c.RegF & FlagC) << 7));
    c.RegF = ShiftFlags(c, r, v & 1);
    return r;
}
uint8_t ShiftSla(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>(v << 1);
    c.RegF = ShiftFlags(c, r, v >> 7);
    return r;
}
uint8_t ShiftSra(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v >> 1) | (v & 0x80));
    c.RegF = ShiftFlags(c, r, v & 1);
    return r;
}
uint8_t ShiftSll(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>((v << 1) | 1);
    c.RegF = ShiftFlags(c, r, v >> 7);
    return r;
}
uint8_t ShiftSrl(CpuState& c, uint8_t v) {
    const uint8_t r = static_cast<uint8_t>(v >> 1);
    c.RegF = ShiftFlags(c, r, v & 1);
    return r;
}

namespace {

using namespace z80;

template <int Kind>
inline uint8_t Shift(CpuState& c, uint8_t v) {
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
inline uint8_t Operate(CpuState& c, uint8_t v) {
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
void Execute(Machine& m, uint16_t address) {
    CpuState& c = m.Cpu;
    constexpr int x = Op >> 6, z = Op & 7;
    if constexpr (z != 6) {
        Reg8<z>(c) = Operate<Op>(c, Reg8<z>(c));
    } else if constexpr (x == 1) {
        Operate<Op>(c, ReadByte(m, address));
        m.TStates += 1;
    } else {
        const uint8_t v = ReadByte(m, address);
        WriteByte(m, address, Operate<Op>(c, v));
        m.TStates += 1;
    }
}

using Handler = void (*)(Machine&, uint16_t);

template <std::size_t... I>
constexpr std::array<Handler, 256> MakeTable(std::index_sequence<I...>) {
    return {&Execute<static_cast<uint8_t>(I)>...};
}
constexpr std::array<Handler, 256> kHandlers = MakeTable(std::make_index_sequence<256>{});

}  // namespace

void ExecuteCB(Machine& m, uint8_t prefix) {
    CpuState& c = m.Cpu;
    const uint8_t b = FetchOpcode(m);
    if (prefix == 0) {
        kHandlers[b](m, c.HL());
        return;
    }
    // DD CB d op / FD CB d op: b is the displacement; op is fetched without an R step.
    const uint16_t index = prefix == 0xDD ? c.RegIX : c.RegIY;
    const uint16_t address = static_cast<uint16_t>(index + SignedByte(b));
    const uint8_t op = FetchByte(m);
    m.TStates += 1;
    kHandlers[op](m, address);
}

}  // namespace navo

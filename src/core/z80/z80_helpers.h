#pragma once
// Pieces of the Z80 executor shared by its groups: the Z80's eight-bit ALU by index and
// its 16-bit ADD.

#include "core/alu.h"
#include "core/exec/exec_core.h"
#include "core/exec/opcode_cases.h"
#include "core/flag_tables.h"

namespace navo::z80 {

using exec::Condition;
using exec::Core;
using exec::HighByte;
using exec::LowByte;
using exec::Pair;
using exec::Reg8;
using exec::SetPair;

// The eight ALU operations by index: ADD, ADC, SUB, SBC, AND, XOR, OR, CP.
template <int Op>
NAVO_INLINE void Alu(CpuState& c, uint8_t v) {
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
NAVO_INLINE uint16_t Add16(CpuState& c, uint16_t a, uint16_t b) {
    const uint32_t sum = static_cast<uint32_t>(a) + b;
    c.RegF = static_cast<uint8_t>((c.RegF & ~(FlagN | FlagC)) | (sum > 0xFFFF ? FlagC : 0));
    return static_cast<uint16_t>(sum);
}

}  // namespace navo::z80

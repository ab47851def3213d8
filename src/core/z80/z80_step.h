#pragma once
// One whole Z80 instruction on a Core: the opcode fetch and the 256-way dispatch.

#include "core/z80/z80_cb.h"
#include "core/z80/z80_ed.h"
#include "core/z80/z80_index.h"
#include "core/z80/z80_unprefixed.h"

namespace navo::z80 {

NAVO_INLINE void Step(Core& e) {
#define NAVO_UNPREFIXED_CASE(n) \
    case n: Unprefixed<n>(e); break;
    switch (e.FetchOpcode()) { NAVO_OPCODES_256(NAVO_UNPREFIXED_CASE) }
#undef NAVO_UNPREFIXED_CASE
}

}  // namespace navo::z80

// Unprefixed Z80 instructions. One handler per opcode, specialised at compile time from
// the opcode's bit fields x (bits 6-7), y (bits 3-5), z (bits 0-2), p = y / 2, q = y % 2,
// and dispatched through one 256-entry table.
//
// Time model: every memory access adds 3 + wait states through the access helpers; the
// handlers add their own internal T-states (the comments give the total at zero wait
// states, opcode fetch included).

#include <array>
#include <utility>

#include "core/halt.h"
#include "core/z80/z80_common.h"
#include "core/z80/z80_executor.h"

namespace navo {
namespace {

using namespace z80;

// Corrects A to two decimal digits after an addition or subtraction, chosen by N, low digit first.
// The high-digit test sees A as the low step left it. After 15h + 27h A is 3Ch: the low digit is
// above 9, so A becomes 42h with H set and C clear. 9Ah goes to A0h, then to 00h with C set.
void Daa(CpuState& c) {
    const uint8_t oldF = c.RegF;
    uint8_t a = c.RegA;
    // H and C start clear and return only with their correction; S, Z and P/V come from SZPTable
    // at the end.
    uint8_t f = oldF & (FlagN | FlagsKept);
    bool carry = false;
    if (!(oldF & FlagN)) {
        if ((a & 0x0F) > 9 || (oldF & FlagH)) {
            // A low step that wraps hides the need for the high one: FAh + 6 leaves 00h, which
            // fails the 9Fh test, so the wrap is remembered in carry.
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

// The first matching branch wins, so single opcodes must stand before the bit patterns that also
// cover them: 76h would otherwise become LD (HL),(HL), and 36h would be taken as a register load.
// On entry RegPC is already past the opcode byte.
template <uint8_t Op>
void Execute(Machine& m) {
    CpuState& c = m.Cpu;
    constexpr int x = Op >> 6, y = (Op >> 3) & 7, z = Op & 7, p = y >> 1, q = y & 1;

    if constexpr (Op == 0x00) {
        // NOP: 4
    } else if constexpr (Op == 0x08) {  // EX AF,AF': 4
        std::swap(c.RegA, c.RegAltA);
        std::swap(c.RegF, c.RegAltF);
    } else if constexpr (Op == 0x10) {  // DJNZ e: 13 jump, 8 no jump (operand skipped)
        // B is decremented before the test, so B = 0 wraps to FFh and jumps, giving 256 rounds. No
        // flag changes.
        if (--c.RegB != 0) {
            const int d = FetchDisplacement(m);
            // The displacement counts from the byte after the operand, so RegPC is read only once
            // the fetch has moved it. At 1000h, an operand of FEh (-2) gives 1002h - 2 = 1000h,
            // the instruction itself.
            c.RegPC = static_cast<uint16_t>(c.RegPC + d);
            m.TStates += 6;
        } else {
            ++c.RegPC;
            m.TStates += 4;
        }
    } else if constexpr (Op == 0x18) {  // JR e: 12
        const int d = FetchDisplacement(m);
        c.RegPC = static_cast<uint16_t>(c.RegPC + d);
        m.TStates += 5;
    } else if constexpr (x == 0 && z == 0) {  // JR cc,e: 12 taken, 7 not taken
        // Opcodes 00h to 18h are handled above, so y is 4 to 7 here and y - 4 picks the first four
        // conditions: 20h gives 0 (NZ), 38h gives 3 (C).
        if (Condition<y - 4>(c.RegF)) {
            const int d = FetchDisplacement(m);
            c.RegPC = static_cast<uint16_t>(c.RegPC + d);
            m.TStates += 5;
        } else {
            ++c.RegPC;
            m.TStates += 3;
        }
    } else if constexpr (x == 0 && z == 1 && q == 0) {  // LD rr,nn: 10
        SetPair<p>(c, FetchWord(m));
    } else if constexpr (x == 0 && z == 1) {  // ADD HL,rr: 11
        c.SetHL(Add16(c, c.HL(), Pair<p>(c)));
        m.TStates += 7;
    } else if constexpr (Op == 0x02) {  // LD (BC),A: 7
        WriteByte(m, c.BC(), c.RegA);
    } else if constexpr (Op == 0x12) {  // LD (DE),A: 7
        WriteByte(m, c.DE(), c.RegA);
    } else if constexpr (Op == 0x22) {  // LD (nn),HL: 17
        WriteWord(m, FetchWord(m), c.HL());
        m.TStates += 1;
    } else if constexpr (Op == 0x32) {  // LD (nn),A: 14
        WriteByte(m, FetchWord(m), c.RegA);
        m.TStates += 1;
    } else if constexpr (Op == 0x0A) {  // LD A,(BC): 7
        c.RegA = ReadByte(m, c.BC());
    } else if constexpr (Op == 0x1A) {  // LD A,(DE): 7
        c.RegA = ReadByte(m, c.DE());
    } else if constexpr (Op == 0x2A) {  // LD HL,(nn): 17
        c.SetHL(ReadWord(m, FetchWord(m)));
        m.TStates += 1;
    } else if constexpr (Op == 0x3A) {  // LD A,(nn): 14
        c.RegA = ReadByte(m, FetchWord(m));
        m.TStates += 1;
    } else if constexpr (x == 0 && z == 3) {  // INC rr / DEC rr: 6
        // No flags are touched, and the cast wraps the result: FFFFh + 1 is 0000h, 0000h - 1 is
        // FFFFh.
        SetPair<p>(c, static_cast<uint16_t>(Pair<p>(c) + (q == 0 ? 1 : -1)));
        m.TStates += 2;
    } else if constexpr (Op == 0x34 || Op == 0x35) {  // INC (HL) / DEC (HL): 12
        const uint16_t hl = c.HL();
        const uint8_t v = ReadByte(m, hl);
        WriteByte(m, hl, Op == 0x34 ? AluInc(c, v) : AluDec(c, v));
        m.TStates += 2;
    } else if constexpr (x == 0 && z == 4) {  // INC r: 4
        Reg8<y>(c) = AluInc(c, Reg8<y>(c));
    } else if constexpr (x == 0 && z == 5) {  // DEC r: 4
        Reg8<y>(c) = AluDec(c, Reg8<y>(c));
    } else if constexpr (Op == 0x36) {  // LD (HL),n: 11
        const uint8_t n = FetchByte(m);
        WriteByte(m, c.HL(), n);
        m.TStates += 1;
    } else if constexpr (x == 0 && z == 6) {  // LD r,n: 7
        Reg8<y>(c) = FetchByte(m);
    } else if constexpr (Op == 0x07) {  // RLCA: 4
        const uint8_t carry = c.RegA >> 7;
        c.RegA = static_cast<uint8_t>((c.RegA << 1) | carry);
        // The carry is 0 or 1 and goes straight into F because C is bit 0. H and N are cleared by
        // being left out of the mask. 85h rotates to 0Bh with C set.
        c.RegF = (c.RegF & (FlagS | FlagZ | FlagPV | FlagsKept)) | carry;
    } else if constexpr (Op == 0x0F) {  // RRCA: 4
        const uint8_t carry = c.RegA & 1;
        c.RegA = static_cast<uint8_t>((c.RegA >> 1) | (carry << 7));
        c.RegF = (c.RegF & (FlagS | FlagZ | FlagPV | FlagsKept)) | carry;
    } else if constexpr (Op == 0x17) {  // RLA: 4
        const uint8_t carry = c.RegA >> 7;
        // The old C enters bit 0, so A must be computed before F is overwritten. With C clear, 80h
        // becomes 00h with C set.
        c.RegA = static_cast<uint8_t>((c.RegA << 1) | (c.RegF & FlagC));
        c.RegF = (c.RegF & (FlagS | FlagZ | FlagPV | FlagsKept)) | carry;
    } else if constexpr (Op == 0x1F) {  // RRA: 4
        const uint8_t carry = c.RegA & 1;
        // The old C moves from bit 0 to bit 7; as in RLA, F has to be updated last.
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
        // H receives the old carry while C is inverted, so exactly one of the two ends up set.
        c.RegF = static_cast<uint8_t>((c.RegF & ~(FlagH | FlagN | FlagC)) | (oldC ? FlagH : FlagC));
    } else if constexpr (Op == 0x76) {  // HALT: 4 every pass
        HaltPass(m, "Halted", 1);
    } else if constexpr (x == 1 && z == 6) {  // LD r,(HL): 7
        Reg8<y>(c) = ReadByte(m, c.HL());
    } else if constexpr (x == 1 && y == 6) {  // LD (HL),r: 7
        WriteByte(m, c.HL(), Reg8<z>(c));
    } else if constexpr (x == 1) {  // LD r,r': 4
        // With equal source and destination nothing is left to do beyond the opcode fetch.
        if constexpr (y != z) Reg8<y>(c) = Reg8<z>(c);
    } else if constexpr (x == 2 && z == 6) {  // ALU (HL): 7
        Alu<y>(c, ReadByte(m, c.HL()));
    } else if constexpr (x == 2) {  // ALU r: 4
        Alu<y>(c, Reg8<z>(c));
    } else if constexpr (x == 3 && z == 0) {  // RET cc: 11 taken, 5 not taken
        // The extra T-state is spent on the test and counts either way: 4 + 6 + 1 = 11 with the
        // pop, 4 + 1 = 5 without.
        if (Condition<y>(c.RegF)) PopPC(m);
        m.TStates += 1;
    } else if constexpr (x == 3 && z == 1 && q == 0) {  // POP rr: 11
        // In POP and PUSH p = 3 means AF, not SP as in the 16-bit loads and arithmetic, so the
        // registers are named here instead of using SetPair.
        if constexpr (p == 0) PopPair(m, c.RegB, c.RegC);
        else if constexpr (p == 1) PopPair(m, c.RegD, c.RegE);
        else if constexpr (p == 2) PopPair(m, c.RegH, c.RegL);
        else PopPair(m, c.RegA, c.RegF);
        m.TStates += 1;
    } else if constexpr (Op == 0xC9) {  // RET: 10
        PopPC(m);
    } else if constexpr (Op == 0xD9) {  // EXX: 4
        // AF is not part of this exchange; EX AF,AF' swaps it separately.
        std::swap(c.RegB, c.RegAltB);
        std::swap(c.RegC, c.RegAltC);
        std::swap(c.RegD, c.RegAltD);
        std::swap(c.RegE, c.RegAltE);
        std::swap(c.RegH, c.RegAltH);
        std::swap(c.RegL, c.RegAltL);
    } else if constexpr (Op == 0xE9) {  // JP (HL): 4
        // Despite the brackets in the mnemonic, the target is HL itself and no memory is read.
        c.RegPC = c.HL();
    } else if constexpr (Op == 0xF9) {  // LD SP,HL: 6
        c.RegSP = c.HL();
        m.TStates += 2;
    } else if constexpr (x == 3 && z == 2) {  // JP cc,nn: 10 either way (operand skipped)
        if (Condition<y>(c.RegF)) {
            c.RegPC = FetchWord(m);
        } else {
            c.RegPC = static_cast<uint16_t>(c.RegPC + 2);
            // Stands for the two operand reads at zero wait states; as they are not made, no wait
            // states are added.
            m.TStates += 6;
        }
    } else if constexpr (Op == 0xC3) {  // JP nn: 10
        c.RegPC = FetchWord(m);
    } else if constexpr (Op == 0xCB) {
        ExecuteCB(m, 0);
    } else if constexpr (Op == 0xD3) {  // OUT (n),A: 12
        const uint8_t port = FetchByte(m);
        OutPort(m, port, c.RegA);
        m.TStates += 2;
    } else if constexpr (Op == 0xDB) {  // IN A,(n): 11
        const uint8_t port = FetchByte(m);
        c.RegA = InPort(m, port);
        m.TStates += 1;
    } else if constexpr (Op == 0xE3) {  // EX (SP),HL: 19
        // The old stack word must be read before HL overwrites it, and HL replaced only after it
        // has been written. SP stays the same.
        const uint16_t w = ReadWord(m, c.RegSP);
        WriteWordSplit(m, c.RegSP, c.RegH, c.RegL);
        c.SetHL(w);
        m.TStates += 3;
    } else if constexpr (Op == 0xEB) {  // EX DE,HL: 4
        std::swap(c.RegD, c.RegH);
        std::swap(c.RegE, c.RegL);
    } else if constexpr (Op == 0xF3) {  // DI: 4
        m.Ints.IFF1 = 0;
        m.Ints.IFF2 = 0;
    } else if constexpr (Op == 0xFB) {  // EI: 4
        m.Ints.IFF1 = 1;
        m.Ints.IFF2 = 1;
        // A Z80 accepts no maskable interrupt until the instruction after EI has finished, which
        // lets EI followed by RET return first. The flag records that EI has just run.
        m.Ints.EIDelay = true;
    } else if constexpr (x == 3 && z == 4) {  // CALL cc,nn: 17 taken, 10 not taken
        if (Condition<y>(c.RegF)) {
            // The operand is fetched before the push so that RegPC has reached the return address:
            // a CALL at 0100h pushes 0103h. The target waits in a local because the push still
            // needs that RegPC.
            const uint16_t target = FetchWord(m);
            PushPC(m);
            c.RegPC = target;
            m.TStates += 1;
        } else {
            c.RegPC = static_cast<uint16_t>(c.RegPC + 2);
            m.TStates += 6;
        }
    } else if constexpr (x == 3 && z == 5 && q == 0) {  // PUSH rr: 12
        if constexpr (p == 0) PushPair(m, c.RegB, c.RegC);
        else if constexpr (p == 1) PushPair(m, c.RegD, c.RegE);
        else if constexpr (p == 2) PushPair(m, c.RegH, c.RegL);
        else PushPair(m, c.RegA, c.RegF);
        m.TStates += 2;
    } else if constexpr (Op == 0xCD) {  // CALL nn: 17
        const uint16_t target = FetchWord(m);
        PushPC(m);
        c.RegPC = target;
        m.TStates += 1;
    } else if constexpr (Op == 0xDD) {
        ExecuteDD(m);
    } else if constexpr (Op == 0xED) {
        ExecuteED(m);
    } else if constexpr (Op == 0xFD) {
        ExecuteFD(m);
    } else if constexpr (x == 3 && z == 6) {  // ALU n: 7
        Alu<y>(c, FetchByte(m));
    } else if constexpr (x == 3 && z == 7) {  // RST p: 11
        // There is no operand, so RegPC is already the return address. The target comes from the
        // opcode: FFh has y = 7 and goes to 0038h.
        PushPC(m);
        c.RegPC = static_cast<uint16_t>(y * 8);
        m.TStates += 1;
    } else {
        // The condition depends on Op, so it fails only for an opcode that reaches this branch.
        static_assert(Op != Op, "unhandled opcode");
    }
}

using Handler = void (*)(Machine&);

// Expands in index order, so entry n is Execute<n>. Naming all 256 also instantiates each one,
// which puts every opcode through the check above.
template <std::size_t... I>
constexpr std::array<Handler, 256> MakeTable(std::index_sequence<I...>) {
    return {&Execute<static_cast<uint8_t>(I)>...};
}
constexpr std::array<Handler, 256> kHandlers = MakeTable(std::make_index_sequence<256>{});

}  // namespace

// The fetch completes before the handler is called, so handlers find RegPC behind the opcode.
// Prefix bytes are ordinary entries whose handlers carry on with the rest of the instruction in
// the same call.
void ExecuteZ80(Machine& m) { kHandlers[z80::FetchOpcode(m)](m); }

}  // namespace navo

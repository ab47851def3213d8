// The time model of every opcode: T-states at zero wait states, and the number of memory
// reads, memory writes, port inputs and port outputs that the wait states are charged on.
// Each row names a set of second bytes of one opcode group with the same timing; every
// group test checks that its rows cover all 256 values.
//
// Each opcode runs twice: with no wait states on the machine's default port bus (3 per
// port access), and with WaitRead 1, WaitWrite 10, input wait 100 and output wait 1000 on
// a recording port bus, so that the extra time spells out the count of each access kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/cpu_reset.h"
#include "z80_test_support.h"

namespace navo::testing {
namespace {

// Chooses the register setup that Prepare builds before an instruction runs. The same opcode can
// stand in two rows with different paths, once going on and once ending; ExpectCoverage counts
// None, Taken and Repeat, so the second row of such a pair is not taken for a duplicate.
enum class Path {
    None,
    Taken,     // condition met, DJNZ jumps
    NotTaken,  // condition not met, DJNZ falls through
    Repeat,    // block instruction that goes on (BC = 2, B = 2, A not found)
    Last,      // block load or compare that ends (BC = 1)
    LastB,     // block input or output that ends (B = 1)
};

// One timing class. The tables fill it by position, so the order of the fields is part of their
// format. Total is the time without wait states; the four counts only matter in the second run of
// Check, where each is multiplied by its own wait value.
struct Row {
    std::string Name;
    std::vector<int> Ops;
    Path Cond;
    int Total;  // at zero wait states, every fetch included
    int Reads;  // memory reads, every fetch included
    int Writes;
    int Ins;
    int Outs;
    int Length;  // PC afterwards = start + Length; 0 when the instruction jumps or repeats
};

// Both ends are included, so Where(0, 255, ...) looks at every second byte and Where(0x40, 0x7F,
// ...) at one quarter of them.
std::vector<int> Where(int first, int last, const std::function<bool(int)>& keep) {
    std::vector<int> ops;
    for (int op = first; op <= last; ++op)
        if (keep(op)) ops.push_back(op);
    return ops;
}
// X, Y and Z cut an opcode into its fields of 2, 3 and 3 bits. CAh is 11 001 010, so X = 3, Y = 1,
// Z = 2. Z = 6, and Y = 6 in the register loads, marks the (HL) operand, which is why the tables
// filter on it.
constexpr int X(int op) { return op >> 6; }
constexpr int Y(int op) { return (op >> 3) & 7; }
constexpr int Z(int op) { return op & 7; }

// Code runs here, clear of the stack at 8000h and the data at 9000h and A000h, so no write of a
// tested instruction reaches its own bytes.
constexpr int kStart = 0x0100;

// Fixture for the tables: Check runs one opcode of a row and calls Prepare before each run, while
// ExpectCoverage looks at the table alone and executes nothing.
class TStateTable : public Z80Test {
protected:
    // Registers and memory such that every instruction runs its intended path. `cc` is
    // the condition code of a conditional opcode.
    void Prepare(Path setup, int cc) {
        CpuState& c = m.Cpu;
        // Check compares R with an absolute number of steps, so R has to start from zero in every
        // run.
        ClearRegisters(c);
        c.RegSP = 0x8000;
        // HL is the source and DE the target of the block loads. HL, IX, IY and the operand
        // address nn all point at 9000h, the start of the area zeroed below, which lets one table
        // serve both index prefixes.
        c.SetHL(0x9000);
        c.SetDE(0xA000);
        c.RegIX = 0x9000;
        c.RegIY = 0x9000;
        // Differs from the zero bytes at (HL), so a block compare never finds a match and ends
        // through BC alone. It is also the value that LD R,A leaves in R, which the ED test
        // expects.
        c.RegA = 0x55;
        // Last gives BC = 1, where one more step brings the 16-bit count to zero. LastB gives B =
        // 1 and C = 0 for the instructions that count in B. The default 0202h keeps both B and BC
        // above one, so either kind of block instruction goes on.
        c.SetBC(setup == Path::Last ? 0x0001 : setup == Path::LastB ? 0x0100 : 0x0202);
        if (setup == Path::Taken || setup == Path::NotTaken) {
            static constexpr uint8_t kMask[4] = {FlagZ, FlagC, FlagPV, FlagS};
            // Odd condition codes hold when their flag is set, even ones when it is clear. For cc
            // = 0 (NZ), Taken gives false and F stays 0, while NotTaken gives true and sets Z; for
            // cc = 1 (Z) it is the other way round.
            const bool wantSet = ((cc & 1) != 0) == (setup == Path::Taken);
            // Codes come in pairs per flag, so cc >> 1 picks the mask: 5 (PE) gives index 2,
            // FlagPV. DJNZ also comes through here with a code taken from its opcode bits, but it
            // tests no flag.
            c.RegF = wantSet ? kMask[(cc >> 1) & 3] : 0;
            // DJNZ decrements first: 2 becomes 1 and jumps, 1 becomes 0 and falls through. The
            // conditional jumps, calls and returns do not look at B.
            c.RegB = setup == Path::Taken ? 2 : 1;  // DJNZ
        }
        // An earlier EI may have left interrupts enabled. With IFF1 = 0 and no NMI request, HALT
        // and SLP have nothing to wake them and are timed as one waiting pass.
        m.Ints.IFF1 = 0;
        m.Ints.IFF2 = 0;
        m.Ints.SetPending(0, false);
        // Earlier opcodes store into this area, so it is zeroed before each run. Sixteen bytes
        // also cover 9005h, which the indexed CB group reaches with displacement 5.
        for (uint16_t a = 0x9000; a < 0x9010; ++a) m.Mem.At(a, 0) = 0x00;
    }

    // Runs one instruction with and without wait states and checks the time, the R
    // increments and, for straight-line instructions, the length.
    void Check(const Row& row, const std::vector<uint8_t>& bytes, int ccOfOp, int rSteps) {
        // The bytes go into the trace, so a failure inside a row of many opcodes names the one
        // that failed.
        std::string hex;
        for (uint8_t b : bytes) {
            // Two digits, a space and the terminating zero fill the four characters exactly.
            char text[4];
            std::snprintf(text, sizeof text, "%02X ", b);
            hex += text;
        }
        SCOPED_TRACE(row.Name + ": " + hex);

        // The first run checks Total, the second the access counts. Prepare is repeated because
        // the first run has already changed registers and memory.
        for (const bool waits : {false, true}) {
            Prepare(row.Cond, ccOfOp);
            Load(kStart, {});
            // The program is a vector whose length differs from group to group, so its bytes are
            // placed in bank 0 one by one.
            for (std::size_t i = 0; i < bytes.size(); ++i) m.Mem.At(kStart + i, 0) = bytes[i];
            m.Cpu.RegPC = kStart;
            // The weights 1, 10, 100 and 1000 give each access kind its own decimal digit, as no
            // row has ten accesses of one kind. INI has 2 reads, 1 write and 1 input, so it must
            // take 16 + 112 = 128; an excess of 121 would mean a read was charged as a write.
            m.Mem.WaitRead = waits ? 1 : 0;
            m.Mem.WaitWrite = waits ? 10 : 0;
            ports.WaitIn = 100;
            ports.WaitOut = 1000;
            // Without a recording bus the waits of 100 and 1000 set above have no effect, and the
            // port time already contained in Total is all that is expected.
            m.AttachPorts(waits ? &ports : nullptr);

            const int32_t t = Step();
            const int expected = waits ? row.Total + row.Reads + 10 * row.Writes + 100 * row.Ins + 1000 * row.Outs
                                       : row.Total;
            EXPECT_EQ(t, expected) << (waits ? "with wait states" : "at zero wait states");
            // Bit 7 is masked off because the refresh count only runs through the low seven bits
            // of R.
            EXPECT_EQ(m.Cpu.RegR & 0x7F, rSteps) << "R increments";
            if (row.Length > 0) {
                EXPECT_EQ(m.Cpu.RegPC, kStart + row.Length) << "PC afterwards";
            }
        }
        // Back to zero wait states and the recording bus, so that a test can go on after Check
        // without inheriting its waits.
        m.Mem.WaitRead = 0;
        m.Mem.WaitWrite = 0;
        m.AttachPorts(&ports);
    }

    // Every value 0 to 255 must be in exactly one row whose setup is None, Taken or
    // Repeat (the other rows repeat opcodes of those).
    static void ExpectCoverage(const std::vector<Row>& rows, const std::vector<int>& excluded = {}) {
        // Counts how many counted rows claim each value: 0 means a gap, 2 or more an overlap.
        // Reading a missing key through operator[] yields 0, so gaps need no special case.
        std::map<int, int> seen;
        for (const Row& row : rows)
            if (row.Cond == Path::None || row.Cond == Path::Taken || row.Cond == Path::Repeat)
                for (int op : row.Ops) ++seen[op];
        for (int op = 0; op < 256; ++op) {
            // Excluded values are the prefix bytes that open another group. They must not appear
            // at all, so listing one in a row fails as well.
            const bool skip = std::find(excluded.begin(), excluded.end(), op) != excluded.end();
            EXPECT_EQ(seen[op], skip ? 0 : 1) << "second byte " << op << " in the table";
        }
    }
};

// Condition code of an unprefixed conditional opcode (JR cc uses y - 4).
int ConditionOf(int op) { return (op & 0xE7) == 0x20 ? Y(op) - 4 : Y(op); }

// Operand bytes after the opcode: n = 00h, nn = 9000h, d = 0.
const std::vector<uint8_t> kOperands = {0x00, 0x90, 0x00};

TEST_F(TStateTable, Unprefixed) {
    using S = Path;
    // The JP cc opcodes in condition order NZ to M. CALL cc lies 2 above and RET cc 2 below, so
    // C2h gives C4h and C0h, and the three families share one list.
    const std::vector<int> cc8 = {0xC2, 0xCA, 0xD2, 0xDA, 0xE2, 0xEA, 0xF2, 0xFA};
    const auto shifted = [](const std::vector<int>& ops, int delta) {
        std::vector<int> out;
        for (int op : ops) out.push_back(op + delta);
        return out;
    };
    // JR and DJNZ rows have length 2 even when they jump: the displacement byte is 00h, so the
    // target is the next instruction. Taken and not taken therefore differ in time and in whether
    // the displacement is read, not in PC.
    const std::vector<Row> rows = {
        {"NOP", {0x00}, S::None, 4, 1, 0, 0, 0, 1},
        {"LD r,r'", Where(0x40, 0x7F, [](int op) { return op != 0x76 && Z(op) != 6 && Y(op) != 6; }), S::None,
         4, 1, 0, 0, 0, 1},
        {"LD r,(HL)", {0x46, 0x4E, 0x56, 0x5E, 0x66, 0x6E, 0x7E}, S::None, 7, 2, 0, 0, 0, 1},
        {"LD (HL),r", {0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x77}, S::None, 7, 1, 1, 0, 0, 1},
        {"LD r,n", {0x06, 0x0E, 0x16, 0x1E, 0x26, 0x2E, 0x3E}, S::None, 7, 2, 0, 0, 0, 2},
        {"LD (HL),n", {0x36}, S::None, 11, 2, 1, 0, 0, 2},
        {"LD rr,nn", {0x01, 0x11, 0x21, 0x31}, S::None, 10, 3, 0, 0, 0, 3},
        {"LD (BC),A / LD (DE),A", {0x02, 0x12}, S::None, 7, 1, 1, 0, 0, 1},
        {"LD A,(BC) / LD A,(DE)", {0x0A, 0x1A}, S::None, 7, 2, 0, 0, 0, 1},
        {"LD (nn),HL", {0x22}, S::None, 17, 3, 2, 0, 0, 3},
        {"LD HL,(nn)", {0x2A}, S::None, 17, 5, 0, 0, 0, 3},
        {"LD (nn),A", {0x32}, S::None, 14, 3, 1, 0, 0, 3},
        {"LD A,(nn)", {0x3A}, S::None, 14, 4, 0, 0, 0, 3},
        {"INC rr / DEC rr", {0x03, 0x13, 0x23, 0x33, 0x0B, 0x1B, 0x2B, 0x3B}, S::None, 6, 1, 0, 0, 0, 1},
        {"INC r / DEC r",
         {0x04, 0x0C, 0x14, 0x1C, 0x24, 0x2C, 0x3C, 0x05, 0x0D, 0x15, 0x1D, 0x25, 0x2D, 0x3D},
         S::None, 4, 1, 0, 0, 0, 1},
        {"INC (HL) / DEC (HL)", {0x34, 0x35}, S::None, 12, 2, 1, 0, 0, 1},
        {"ADD HL,rr", {0x09, 0x19, 0x29, 0x39}, S::None, 11, 1, 0, 0, 0, 1},
        {"RLCA RRCA RLA RRA DAA CPL SCF CCF", {0x07, 0x0F, 0x17, 0x1F, 0x27, 0x2F, 0x37, 0x3F}, S::None, 4, 1,
         0, 0, 0, 1},
        {"EX AF,AF' / EXX / EX DE,HL", {0x08, 0xD9, 0xEB}, S::None, 4, 1, 0, 0, 0, 1},
        {"EX (SP),HL", {0xE3}, S::None, 19, 3, 2, 0, 0, 1},
        {"DJNZ jumping", {0x10}, S::Taken, 13, 2, 0, 0, 0, 2},
        {"DJNZ falling through", {0x10}, S::NotTaken, 8, 1, 0, 0, 0, 2},
        {"JR e", {0x18}, S::None, 12, 2, 0, 0, 0, 2},
        {"JR cc taken", {0x20, 0x28, 0x30, 0x38}, S::Taken, 12, 2, 0, 0, 0, 2},
        {"JR cc not taken", {0x20, 0x28, 0x30, 0x38}, S::NotTaken, 7, 1, 0, 0, 0, 2},
        {"JP nn", {0xC3}, S::None, 10, 3, 0, 0, 0, 0},
        {"JP cc taken", cc8, S::Taken, 10, 3, 0, 0, 0, 0},
        {"JP cc not taken", cc8, S::NotTaken, 10, 1, 0, 0, 0, 3},
        {"JP (HL)", {0xE9}, S::None, 4, 1, 0, 0, 0, 0},
        {"CALL nn", {0xCD}, S::None, 17, 3, 2, 0, 0, 0},
        {"CALL cc taken", shifted(cc8, 2), S::Taken, 17, 3, 2, 0, 0, 0},
        {"CALL cc not taken", shifted(cc8, 2), S::NotTaken, 10, 1, 0, 0, 0, 3},
        {"RET", {0xC9}, S::None, 10, 3, 0, 0, 0, 0},
        {"RET cc taken", shifted(cc8, -2), S::Taken, 11, 3, 0, 0, 0, 0},
        {"RET cc not taken", shifted(cc8, -2), S::NotTaken, 5, 1, 0, 0, 0, 1},
        {"RST p", {0xC7, 0xCF, 0xD7, 0xDF, 0xE7, 0xEF, 0xF7, 0xFF}, S::None, 11, 1, 2, 0, 0, 0},
        {"PUSH rr", {0xC5, 0xD5, 0xE5, 0xF5}, S::None, 12, 1, 2, 0, 0, 1},
        {"POP rr", {0xC1, 0xD1, 0xE1, 0xF1}, S::None, 11, 3, 0, 0, 0, 1},
        {"LD SP,HL", {0xF9}, S::None, 6, 1, 0, 0, 0, 1},
        {"ALU A,r", Where(0x80, 0xBF, [](int op) { return Z(op) != 6; }), S::None, 4, 1, 0, 0, 0, 1},
        {"ALU A,(HL)", {0x86, 0x8E, 0x96, 0x9E, 0xA6, 0xAE, 0xB6, 0xBE}, S::None, 7, 2, 0, 0, 0, 1},
        {"ALU A,n", {0xC6, 0xCE, 0xD6, 0xDE, 0xE6, 0xEE, 0xF6, 0xFE}, S::None, 7, 2, 0, 0, 0, 2},
        {"IN A,(n)", {0xDB}, S::None, 11, 2, 0, 1, 0, 2},
        {"OUT (n),A", {0xD3}, S::None, 12, 2, 0, 0, 1, 2},
        {"DI / EI", {0xF3, 0xFB}, S::None, 4, 1, 0, 0, 0, 1},
        {"HALT (one pass)", {0x76}, S::None, 4, 1, 0, 0, 0, 0},
    };
    ExpectCoverage(rows, {0xCB, 0xDD, 0xED, 0xFD});
    for (const Row& row : rows) {
        for (int op : row.Ops) {
            std::vector<uint8_t> bytes = {static_cast<uint8_t>(op)};
            // Every opcode gets all three operand bytes; shorter instructions just leave the rest
            // unread. Reads in the row shows how many were really fetched.
            bytes.insert(bytes.end(), kOperands.begin(), kOperands.end());
            Check(row, bytes, ConditionOf(op), 1);
        }
    }
}

TEST_F(TStateTable, CBGroup) {
    // Z = 6 selects (HL), and X = 1 is BIT, which reads its operand without writing it back; so
    // three rows cover the group.
    const std::vector<Row> rows = {
        {"rotate, shift, BIT, RES, SET on a register", Where(0, 255, [](int op) { return Z(op) != 6; }),
         Path::None, 8, 2, 0, 0, 0, 2},
        {"BIT b,(HL)", Where(0x40, 0x7F, [](int op) { return Z(op) == 6; }), Path::None, 12, 3, 0, 0, 0, 2},
        {"rotate, shift, RES, SET on (HL)", Where(0, 255, [](int op) { return Z(op) == 6 && X(op) != 1; }),
         Path::None, 15, 3, 1, 0, 0, 2},
    };
    ExpectCoverage(rows);
    // CB instructions take no operand bytes. Both fetches, prefix and opcode, step R.
    for (const Row& row : rows)
        for (int op : row.Ops) Check(row, {0xCB, static_cast<uint8_t>(op)}, 0, 2);
}

// The DD and FD groups are twins: one table, run under both prefixes.
std::vector<Row> IndexRows() {
    using S = Path;
    std::vector<Row> rows = {
        {"ADD IX,rr", {0x09, 0x19, 0x29, 0x39}, S::None, 15, 2, 0, 0, 0, 2},
        {"LD IX,nn", {0x21}, S::None, 14, 4, 0, 0, 0, 4},
        {"LD (nn),IX", {0x22}, S::None, 20, 4, 2, 0, 0, 4},
        {"LD IX,(nn)", {0x2A}, S::None, 20, 6, 0, 0, 0, 4},
        {"INC IX / DEC IX", {0x23, 0x2B}, S::None, 10, 2, 0, 0, 0, 2},
        {"INC / DEC IXH, IXL", {0x24, 0x25, 0x2C, 0x2D}, S::None, 8, 2, 0, 0, 0, 2},
        {"LD IXH,n / LD IXL,n", {0x26, 0x2E}, S::None, 11, 3, 0, 0, 0, 3},
        {"INC / DEC (IX+d)", {0x34, 0x35}, S::None, 23, 4, 1, 0, 0, 3},
        {"LD (IX+d),n", {0x36}, S::None, 19, 4, 1, 0, 0, 4},
        {"LD between registers and IXH, IXL",
         {0x44, 0x4C, 0x54, 0x5C, 0x7C, 0x45, 0x4D, 0x55, 0x5D, 0x7D, 0x60, 0x61, 0x62, 0x63, 0x67, 0x65, 0x68,
          0x69, 0x6A, 0x6B, 0x6F, 0x6C},
         S::None, 8, 2, 0, 0, 0, 2},
        {"LD r,(IX+d)", {0x46, 0x4E, 0x56, 0x5E, 0x66, 0x6E, 0x7E}, S::None, 19, 4, 0, 0, 0, 3},
        {"LD (IX+d),r", {0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x77}, S::None, 19, 3, 1, 0, 0, 3},
        {"ALU A,IXH / IXL", Where(0x80, 0xBF, [](int op) { return Z(op) == 4 || Z(op) == 5; }), S::None, 8, 2,
         0, 0, 0, 2},
        {"ALU A,(IX+d)", Where(0x80, 0xBF, [](int op) { return Z(op) == 6; }), S::None, 19, 4, 0, 0, 0, 3},
        {"POP IX", {0xE1}, S::None, 14, 4, 0, 0, 0, 2},
        {"EX (SP),IX", {0xE3}, S::None, 23, 4, 2, 0, 0, 2},
        {"PUSH IX", {0xE5}, S::None, 15, 2, 2, 0, 0, 2},
        {"JP (IX)", {0xE9}, S::None, 8, 2, 0, 0, 0, 0},
        {"LD SP,IX", {0xF9}, S::None, 10, 2, 0, 0, 0, 2},
    };
    // Collects every value named above, so that the last row can be formed from what remains.
    std::map<int, bool> defined;
    for (const Row& row : rows)
        for (int op : row.Ops) defined[op] = true;
    // CBh stays out because it opens a group of its own, tested in IndexedCBGroup. A value missing
    // from the rows above lands here and is then expected to take 8 T-states and change PC by 2,
    // so ExpectCoverage alone would not report it.
    rows.push_back({"no index form: the two fetches only",
                    Where(0, 255, [&](int op) { return op != 0xCB && !defined[op]; }), S::None, 8, 2, 0, 0, 0, 2});
    return rows;
}

TEST_F(TStateTable, DDGroup) {
    const std::vector<Row> rows = IndexRows();
    ExpectCoverage(rows, {0xCB});
    for (const Row& row : rows) {
        for (int op : row.Ops) {
            // The operands 00 90 00 serve each form: nn is 9000h, while (IX+d),n reads d = 0 and n
            // = 90h.
            std::vector<uint8_t> bytes = {0xDD, static_cast<uint8_t>(op)};
            bytes.insert(bytes.end(), kOperands.begin(), kOperands.end());
            Check(row, bytes, 0, 2);
        }
    }
}

// Works with the rows of the DD group unchanged because Prepare gives IY the same address as IX.
TEST_F(TStateTable, FDGroup) {
    const std::vector<Row> rows = IndexRows();
    ExpectCoverage(rows, {0xCB});
    for (const Row& row : rows) {
        for (int op : row.Ops) {
            std::vector<uint8_t> bytes = {0xFD, static_cast<uint8_t>(op)};
            bytes.insert(bytes.end(), kOperands.begin(), kOperands.end());
            Check(row, bytes, 0, 2);
        }
    }
}

TEST_F(TStateTable, IndexedCBGroup) {
    // The displacement comes before the final opcode byte, so all four bytes are read even when
    // the operand is a register. R still rises by 3 only, one less than the bytes read.
    const std::vector<Row> rows = {
        {"on a register (memory untouched)", Where(0, 255, [](int op) { return Z(op) != 6; }), Path::None, 18,
         4, 0, 0, 0, 4},
        {"BIT b,(IX+d)", Where(0x40, 0x7F, [](int op) { return Z(op) == 6; }), Path::None, 22, 5, 0, 0, 0, 4},
        {"rotate, shift, RES, SET on (IX+d)", Where(0, 255, [](int op) { return Z(op) == 6 && X(op) != 1; }),
         Path::None, 25, 5, 1, 0, 0, 4},
    };
    ExpectCoverage(rows);
    for (const uint8_t prefix : {0xDD, 0xFD})
        for (const Row& row : rows)
            for (int op : row.Ops) Check(row, {prefix, 0xCB, 0x05, static_cast<uint8_t>(op)}, 0, 3);
}

TEST_F(TStateTable, EDGroup) {
    using S = Path;
    // Listed by hand instead of being derived from the other rows, so that ExpectCoverage can find
    // a defined opcode that no row mentions.
    const std::vector<int> undefined = [] {
        std::vector<int> ops;
        // First and last value of each gap, both included; a single opcode has the same value
        // twice.
        const std::vector<std::pair<int, int>> spans = {
            {0x02, 0x03}, {0x05, 0x07}, {0x0A, 0x0B}, {0x0D, 0x0F}, {0x12, 0x13}, {0x15, 0x17}, {0x1A, 0x1B},
            {0x1D, 0x1F}, {0x22, 0x23}, {0x25, 0x27}, {0x2A, 0x2B}, {0x2D, 0x2F}, {0x32, 0x33}, {0x35, 0x37},
            {0x3A, 0x3B}, {0x3D, 0x3F}, {0x4E, 0x4E}, {0x54, 0x55}, {0x5D, 0x5D}, {0x65, 0x66}, {0x6D, 0x6E},
            {0x75, 0x75}, {0x77, 0x77}, {0x7D, 0x82}, {0x84, 0x8A}, {0x8C, 0x92}, {0x94, 0x9A}, {0x9C, 0x9F},
            {0xA4, 0xA7}, {0xAC, 0xAF}, {0xB4, 0xB7}, {0xBC, 0xFF}};
        for (const auto& [first, last] : spans)
            for (int op = first; op <= last; ++op) ops.push_back(op);
        return ops;
    }();
    // The other 95 values must then be covered by the defined rows. ASSERT ends the test here if a
    // span was mistyped.
    ASSERT_EQ(undefined.size(), 161u);

    // Repeating instructions have one row for going on, with length 0 because PC stays on them,
    // and one for ending. Block loads and compares end with Last since they count in BC; input,
    // output and OTIMR / OTDMR use LastB since they count in B.
    const std::vector<Row> rows = {
        {"IN r,(C)", {0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x78}, S::None, 12, 2, 0, 1, 0, 2},
        {"IN F,(C)", {0x70}, S::None, 11, 2, 0, 1, 0, 2},
        {"OUT (C),r", {0x41, 0x49, 0x51, 0x59, 0x61, 0x69, 0x79}, S::None, 12, 2, 0, 0, 1, 2},
        {"OUT (C),0", {0x71}, S::None, 11, 2, 0, 0, 1, 2},
        {"SBC HL,rr", {0x42, 0x52, 0x62, 0x72}, S::None, 15, 2, 0, 0, 0, 2},
        {"ADC HL,rr", {0x4A, 0x5A, 0x6A, 0x7A}, S::None, 15, 2, 0, 0, 0, 2},
        {"LD (nn),rr", {0x43, 0x53, 0x63, 0x73}, S::None, 20, 4, 2, 0, 0, 4},
        {"LD rr,(nn)", {0x4B, 0x5B, 0x6B, 0x7B}, S::None, 20, 6, 0, 0, 0, 4},
        {"NEG", {0x44}, S::None, 8, 2, 0, 0, 0, 2},
        {"RETN / RETI", {0x45, 0x4D}, S::None, 14, 4, 0, 0, 0, 0},
        {"IM 0 / 1 / 2", {0x46, 0x56, 0x5E}, S::None, 8, 2, 0, 0, 0, 2},
        {"LD I,A / LD R,A / LD A,I / LD A,R", {0x47, 0x4F, 0x57, 0x5F}, S::None, 9, 2, 0, 0, 0, 2},
        {"RRD / RLD", {0x67, 0x6F}, S::None, 18, 3, 1, 0, 0, 2},
        {"LDI / LDD", {0xA0, 0xA8}, S::None, 16, 3, 1, 0, 0, 2},
        {"CPI / CPD", {0xA1, 0xA9}, S::None, 13, 3, 0, 0, 0, 2},
        {"INI / IND", {0xA2, 0xAA}, S::None, 16, 2, 1, 1, 0, 2},
        {"OUTI / OUTD", {0xA3, 0xAB}, S::None, 16, 3, 0, 0, 1, 2},
        {"LDIR / LDDR repeating", {0xB0, 0xB8}, S::Repeat, 21, 3, 1, 0, 0, 0},
        {"LDIR / LDDR last", {0xB0, 0xB8}, S::Last, 16, 3, 1, 0, 0, 2},
        {"CPIR / CPDR repeating", {0xB1, 0xB9}, S::Repeat, 13, 3, 0, 0, 0, 0},
        {"CPIR / CPDR last", {0xB1, 0xB9}, S::Last, 18, 3, 0, 0, 0, 2},
        {"INIR repeating", {0xB2}, S::Repeat, 21, 2, 1, 1, 0, 0},
        {"INIR last", {0xB2}, S::LastB, 16, 2, 1, 1, 0, 2},
        {"OTIR repeating", {0xB3}, S::Repeat, 21, 3, 0, 0, 1, 0},
        {"OTIR last", {0xB3}, S::LastB, 16, 3, 0, 0, 1, 2},
        {"INDR repeating", {0xBA}, S::Repeat, 16, 2, 1, 1, 0, 0},
        {"INDR last", {0xBA}, S::LastB, 21, 2, 1, 1, 0, 2},
        {"OTDR repeating", {0xBB}, S::Repeat, 16, 3, 0, 0, 1, 0},
        {"OTDR last", {0xBB}, S::LastB, 21, 3, 0, 0, 1, 2},
        {"IN0 r,(n)", {0x00, 0x08, 0x10, 0x18, 0x20, 0x28, 0x38}, S::None, 14, 3, 0, 1, 0, 3},
        {"IN0 (n)", {0x30}, S::None, 14, 3, 0, 1, 0, 3},
        {"OUT0 (n),r", {0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x39}, S::None, 14, 3, 0, 0, 1, 3},
        {"ED 31 n (nothing written)", {0x31}, S::None, 11, 3, 0, 0, 0, 3},
        {"TST r", {0x04, 0x0C, 0x14, 0x1C, 0x24, 0x2C, 0x3C}, S::None, 8, 2, 0, 0, 0, 2},
        {"TST (HL)", {0x34}, S::None, 11, 3, 0, 0, 0, 2},
        {"TST n", {0x64}, S::None, 11, 3, 0, 0, 0, 3},
        {"TSTIO n", {0x74}, S::None, 14, 3, 0, 1, 0, 3},
        {"MLT rr", {0x4C, 0x5C, 0x6C, 0x7C}, S::None, 8, 2, 0, 0, 0, 2},
        {"SLP (one pass)", {0x76}, S::None, 8, 2, 0, 0, 0, 0},
        {"OTIM / OTDM", {0x83, 0x8B}, S::None, 14, 3, 0, 0, 1, 2},
        {"OTIMR / OTDMR repeating", {0x93, 0x9B}, S::Repeat, 14, 3, 0, 0, 1, 0},
        {"OTIMR / OTDMR last", {0x93, 0x9B}, S::LastB, 14, 3, 0, 0, 1, 2},
        {"not defined: the two fetches only", undefined, S::None, 8, 2, 0, 0, 0, 2},
    };
    ExpectCoverage(rows);
    for (const Row& row : rows) {
        for (int op : row.Ops) {
            std::vector<uint8_t> bytes = {0xED, static_cast<uint8_t>(op)};
            bytes.insert(bytes.end(), kOperands.begin(), kOperands.end());
            // LD R,A loads R whole, after its own two increments.
            Check(row, bytes, 0, op == 0x4F ? 0x55 : 2);
        }
    }
}

// Worked examples with realistic wait states.
TEST_F(TStateTable, WaitStateExamples) {
    // 17 T-states plus 3 reads at 1 and 2 writes at 2 make 24.
    m.Mem.WaitRead = 1;
    m.Mem.WaitWrite = 2;
    Load(kStart, {0x22, 0x00, 0x90});  // LD (9000h),HL
    EXPECT_EQ(Step(), 24);

    m.Mem.WaitRead = 2;
    m.Mem.WaitWrite = 0;
    // Taken, the jump reads opcode and both address bytes: 10 + 3 * 2 = 16. Not taken, only the
    // opcode read is charged: 10 + 2 = 12, though PC still moves past all three bytes.
    m.Cpu.RegF = FlagZ;
    Load(kStart, {0xCA, 0x00, 0x90});  // JP Z,9000h taken
    EXPECT_EQ(Step(), 16);
    m.Cpu.RegF = 0;
    Load(kStart, {0xCA, 0x00, 0x90});  // not taken: the operand is skipped unread
    EXPECT_EQ(Step(), 12);
    EXPECT_EQ(m.Cpu.RegPC, kStart + 3);

    Load(kStart, {0x00});  // an opcode fetch: 3 + WaitRead for the read, 1 more of its own
    EXPECT_EQ(Step(), 6);
}

}  // namespace
}  // namespace navo::testing

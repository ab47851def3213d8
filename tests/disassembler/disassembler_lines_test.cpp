// Lines of both mnemonic sets and instruction lengths, without symbols.
#include <string>
#include <vector>

#include "disassembler_fixture.h"

namespace navo::testing {
namespace {

// The expected lines are written with bars for tabs. The length is in bytes and covers prefixes,
// displacement and operands.
struct LineCase {
    std::vector<uint8_t> Bytes;
    const char* Intel;
    const char* Zilog;
    int Length;
};

class LinesTest : public DisassemblerTest {
protected:
    // Both sets of every case at 0100h, and the length from NextAddress.
    void Expect(const std::vector<LineCase>& cases) {
        // One call fills both mnemonic lines, so the case does not depend on which set is
        // selected. Bytes of a longer earlier case stay in memory behind a shorter one, and the
        // length check catches a decoder that runs on into them.
        for (const LineCase& c : cases) {
            Put(0x100, c.Bytes);
            dis.DisassembleInstruction(0x100, -1, 0);
            // All cases share the same source lines, so a failure message needs the bytes to tell
            // which case broke.
            const std::string bytes = ::testing::PrintToString(c.Bytes);
            EXPECT_EQ(Bars(dis.IntelLine), c.Intel) << bytes;
            EXPECT_EQ(Bars(dis.ZilogLine), c.Zilog) << bytes;
            EXPECT_EQ(dis.NextAddress, 0x100 + c.Length) << bytes;
        }
    }
};

// The first column shows operand bytes in memory order and the operand shows the value, so 34 12
// prints as 1234. Relative jumps print their target, counted from the next instruction: 10 02 at
// 0100h gives 0102h + 2 = 0104h, and 38 80 gives 0102h - 128 = 0082h. The Zilog set prints a
// restart as its address, so 3 becomes 3 * 8 = 18h. The text cp means a call on plus in the Intel
// set and a compare in the Zilog set.
TEST_F(LinesTest, UnprefixedRowsInBothSets) {
    Expect({
        {{0x00}, "00|nop", "00|nop", 1},
        {{0xC3, 0x00, 0x01}, "C3 0001|jmp|0100", "C3 0001|jp|0100", 3},
        {{0x01, 0x34, 0x12}, "01 3412|lxi|bc,1234", "01 3412|ld|bc,1234", 3},
        {{0x02}, "02|stax|bc", "02|ld|(bc),a", 1},
        {{0x1A}, "1A|ldax|de", "1A|ld|a,(de)", 1},
        {{0x39}, "39|dad|sp", "39|add|hl,sp", 1},
        {{0x3B}, "3B|dcx|sp", "3B|dec|sp", 1},
        {{0x34}, "34|inr|m", "34|inc|(hl)", 1},
        {{0x36, 0x3F}, "36 3F|mvi|m,3F", "36 3F|ld|(hl),3F", 2},
        {{0x17}, "17|ral", "17|rla", 1},
        {{0x37}, "37|stc", "37|scf", 1},
        {{0x2F}, "2F|cma", "2F|cpl", 1},
        {{0x22, 0x00, 0x01}, "22 0001|shld|0100", "22 0001|ld|(0100),hl", 3},
        {{0x2A, 0x00, 0x01}, "2A 0001|lhld|0100", "2A 0001|ld|hl,(0100)", 3},
        {{0x32, 0x00, 0x01}, "32 0001|sta|0100", "32 0001|ld|(0100),a", 3},
        {{0x3A, 0x00, 0x01}, "3A 0001|lda|0100", "3A 0001|ld|a,(0100)", 3},
        {{0x08}, "08|exaf", "08|ex|af,af'", 1},
        {{0x10, 0x02}, "10 02|djnz|0104", "10 02|djnz|0104", 2},
        {{0x38, 0x80}, "38 80|jrc|0082", "38 80|jr|c,0082", 2},
        {{0x76}, "76|hlt", "76|halt", 1},
        {{0x7E}, "7E|mov|a,m", "7E|ld|a,(hl)", 1},
        {{0x86}, "86|add|m", "86|add|a,(hl)", 1},
        {{0x9F}, "9F|sbb|a", "9F|sbc|a,a", 1},
        {{0xA0}, "A0|ana|b", "A0|and|b", 1},
        {{0xBE}, "BE|cmp|m", "BE|cp|(hl)", 1},
        {{0xC0}, "C0|rnz", "C0|ret|nz", 1},
        {{0xF8}, "F8|rm", "F8|ret|m", 1},
        {{0xEA, 0x34, 0x12}, "EA 3412|jpe|1234", "EA 3412|jp|pe,1234", 3},
        {{0xF4, 0x34, 0x12}, "F4 3412|cp|1234", "F4 3412|call|p,1234", 3},
        {{0xF1}, "F1|pop|psw", "F1|pop|af", 1},
        {{0xF5}, "F5|push|psw", "F5|push|af", 1},
        {{0xCD, 0x05, 0x00}, "CD 0500|call|0005", "CD 0500|call|0005", 3},
        {{0xC9}, "C9|ret", "C9|ret", 1},
        {{0xC6, 0x3F}, "C6 3F|adi|3F", "C6 3F|add|a,3F", 2},
        {{0xD6, 0x3F}, "D6 3F|sui|3F", "D6 3F|sub|3F", 2},
        {{0xDE, 0x3F}, "DE 3F|sbi|3F", "DE 3F|sbc|a,3F", 2},
        {{0xFE, 0x3F}, "FE 3F|cpi|3F", "FE 3F|cp|3F", 2},
        {{0xDF}, "DF|rst|3", "DF|rst|18h", 1},
        {{0xD3, 0x20}, "D3 20|out|20", "D3 20|out|(20),a", 2},
        {{0xDB, 0x21}, "DB 21|in|21", "DB 21|in|a,(21)", 2},
        {{0xD9}, "D9|exx", "D9|exx", 1},
        {{0xE3}, "E3|xthl", "E3|ex|(sp),hl", 1},
        {{0xE9}, "E9|pchl", "E9|jp|(hl)", 1},
        {{0xEB}, "EB|xchg", "EB|ex|de,hl", 1},
        {{0xF9}, "F9|sphl", "F9|ld|sp,hl", 1},
        {{0xFB}, "FB|ei", "FB|ei", 1},
    });
}

// A second byte without an instruction turns both bytes into one data line of length 2. EDh prints
// as 'm'+128, since 'm' is 6Dh. The second byte is quoted when it is printable, as 4Eh is 'N', and
// is hexadecimal otherwise, as 80h or 02h. The long forms of the HL loads print the same mnemonic
// as the short ones, so only the byte column and the length of 4 tell them apart.
TEST_F(LinesTest, EdGroup) {
    Expect({
        {{0xED, 0x38, 0x12}, "ED38 12|inp0|a,12", "ED38 12|in0|a,12", 3},
        {{0xED, 0x00, 0x12}, "ED00 12|inp0|b,12", "ED00 12|in0|b,12", 3},
        {{0xED, 0x30, 0x12}, "ED30 12|inp0|m,12", "ED30 12|in0|(hl),12", 3},
        {{0xED, 0x39, 0x12}, "ED39 12|out0|12,a", "ED39 12|out0|12,a", 3},
        {{0xED, 0x3C}, "ED3C|tst|a", "ED3C|tst|a", 2},
        {{0xED, 0x64, 0x05}, "ED64 05|tsti|05", "ED64 05|tst|05", 3},
        {{0xED, 0x74, 0x05}, "ED74 05|tstio|05", "ED74 05|tstio|05", 3},
        {{0xED, 0x43, 0x34, 0x12}, "ED43 3412|sbcd|1234", "ED43 3412|ld|(1234),bc", 4},
        {{0xED, 0x7B, 0x00, 0x01}, "ED7B 0001|lspd|0100", "ED7B 0001|ld|sp,(0100)", 4},
        {{0xED, 0x63, 0x00, 0x01}, "ED63 0001|shld|0100", "ED63 0001|ld|(0100),hl", 4},
        {{0xED, 0x46}, "ED46|im0", "ED46|im|0", 2},
        {{0xED, 0x5E}, "ED5E|im2", "ED5E|im|2", 2},
        {{0xED, 0x57}, "ED57|ldai", "ED57|ld|a,i", 2},
        {{0xED, 0x5F}, "ED5F|ldar", "ED5F|ld|a,r", 2},
        {{0xED, 0x4F}, "ED4F|star", "ED4F|ld|r,a", 2},
        {{0xED, 0x76}, "ED76|slp", "ED76|sleep", 2},
        {{0xED, 0x4C}, "ED4C|mult|bc", "ED4C|mult|bc", 2},
        {{0xED, 0x70}, "ED70|inp|m", "ED70|in|(hl),(c)", 2},
        {{0xED, 0x71}, "ED71|outp|m", "ED71|out|(c),(hl)", 2},
        {{0xED, 0x42}, "ED42|dsbc|bc", "ED42|sbc|hl,bc", 2},
        {{0xED, 0x7A}, "ED7A|dadc|sp", "ED7A|adc|hl,sp", 2},
        {{0xED, 0x44}, "ED44|neg", "ED44|neg", 2},
        {{0xED, 0x4D}, "ED4D|reti", "ED4D|reti", 2},
        {{0xED, 0x83}, "ED83|outim", "ED83|otim", 2},
        {{0xED, 0x9B}, "ED9B|outdmr", "ED9B|otdmr", 2},
        {{0xED, 0xB1}, "EDB1|ccir", "EDB1|cpir", 2},
        {{0xED, 0xB3}, "EDB3|outir", "EDB3|otir", 2},
        {{0xED, 0xBB}, "EDBB|outdr", "EDBB|otdr", 2},
        {{0xED, 0x4E}, "ED4E|DB|'m'+128,'N'", "ED4E|DB|'m'+128,'N'", 2},
        {{0xED, 0x80}, "ED80|DB|'m'+128,80h", "ED80|DB|'m'+128,80h", 2},
        {{0xED, 0x54}, "ED54|DB|'m'+128,'T'", "ED54|DB|'m'+128,'T'", 2},
        {{0xED, 0x77}, "ED77|DB|'m'+128,'w'", "ED77|DB|'m'+128,'w'", 2},
        {{0xED, 0xFF}, "EDFF|DB|'m'+128,FFh", "EDFF|DB|'m'+128,FFh", 2},
        {{0xED, 0x02}, "ED02|DB|'m'+128,02h", "ED02|DB|'m'+128,02h", 2},
    });
}

// Displacements print as the raw byte without a sign, so FFh shows as FF and not as -1. H and L
// become halves of the index register only where the instruction has no indexed memory operand: DD
// 65 is ld ixh,ixl, while DD 66 05 loads the plain h. A prefix that changes nothing in the
// instruction after it, as in DD 40, makes a data line of both bytes. A second prefix is data in
// the same way and does not start a new instruction.
TEST_F(LinesTest, IndexGroups) {
    Expect({
        {{0xDD, 0x7E, 0xFF}, "DD7E FF|mov|a,FF(ix)", "DD7E FF|ld|a,(ix+FF)", 3},
        {{0xDD, 0x7E, 0x05}, "DD7E 05|mov|a,05(ix)", "DD7E 05|ld|a,(ix+05)", 3},
        {{0xDD, 0x36, 0x05, 0x12}, "DD36 05 12|mvi|05(ix),12", "DD36 05 12|ld|(ix+05),12", 4},
        {{0xDD, 0x2A, 0x00, 0x01}, "DD2A 0001|lixd|0100", "DD2A 0001|ld|ix,(0100)", 4},
        {{0xDD, 0x22, 0x00, 0x01}, "DD22 0001|sixd|0100", "DD22 0001|ld|(0100),ix", 4},
        {{0xDD, 0x5C}, "DD5C|mov|e,ixh", "DD5C|ld|e,ixh", 2},
        {{0xDD, 0x5D}, "DD5D|mov|e,ixl", "DD5D|ld|e,ixl", 2},
        {{0xDD, 0x64}, "DD64|mov|ixh,ixh", "DD64|ld|ixh,ixh", 2},
        {{0xDD, 0x65}, "DD65|mov|ixh,ixl", "DD65|ld|ixh,ixl", 2},
        {{0xDD, 0x66, 0x05}, "DD66 05|mov|h,05(ix)", "DD66 05|ld|h,(ix+05)", 3},
        {{0xDD, 0x75, 0x05}, "DD75 05|mov|05(ix),l", "DD75 05|ld|(ix+05),l", 3},
        {{0xDD, 0x96, 0x05}, "DD96 05|sub|05(ix)", "DD96 05|sub|(ix+05)", 3},
        {{0xDD, 0x9E, 0x05}, "DD9E 05|sbb|05(ix)", "DD9E 05|sbc|a,(ix+05)", 3},
        {{0xDD, 0x84}, "DD84|add|ixh", "DD84|add|a,ixh", 2},
        {{0xDD, 0xBD}, "DDBD|cmp|ixl", "DDBD|cp|ixl", 2},
        {{0xDD, 0x09}, "DD09|dadx|bc", "DD09|add|ix,bc", 2},
        {{0xDD, 0x29}, "DD29|dadx|ix", "DD29|add|ix,ix", 2},
        {{0xDD, 0x26, 0x12}, "DD26 12|mvi|ixh,12", "DD26 12|ld|ixh,12", 3},
        {{0xDD, 0x2D}, "DD2D|dcr|ixl", "DD2D|dec|ixl", 2},
        {{0xDD, 0x34, 0xFE}, "DD34 FE|inr|FE(ix)", "DD34 FE|inc|(ix+FE)", 3},
        {{0xDD, 0xE3}, "DDE3|xtix", "DDE3|ex|(sp),ix", 2},
        {{0xDD, 0xF0}, "DDF0|spix", "DDF0|ld|sp,ix", 2},
        {{0xDD, 0xED}, "DDED|spix", "DDED|ld|sp,ix", 2},
        {{0xDD, 0xF9}, "DDF9|spix", "DDF9|ld|sp,ix", 2},
        {{0xDD, 0x40}, "DD40|DB|']'+128,'@'", "DD40|DB|']'+128,'@'", 2},
        {{0xDD, 0x76}, "DD76|DB|']'+128,'v'", "DD76|DB|']'+128,'v'", 2},
        {{0xDD, 0x00}, "DD00|DB|']'+128,00h", "DD00|DB|']'+128,00h", 2},
        {{0xDD, 0xDD}, "DDDD|DB|']'+128,']'+128", "DDDD|DB|']'+128,']'+128", 2},
        {{0xFD, 0x41}, "FD41|DB|'}'+128,'A'", "FD41|DB|'}'+128,'A'", 2},
        {{0xFD, 0xE9}, "FDE9|pciy", "FDE9|jp|(iy)", 2},
        {{0xFD, 0x21, 0x34, 0x12}, "FD21 3412|lxi|iy,1234", "FD21 3412|ld|iy,1234", 4},
        {{0xFD, 0x19}, "FD19|dady|de", "FD19|add|iy,de", 2},
        {{0xFD, 0xE5}, "FDE5|push|iy", "FDE5|push|iy", 2},
    });
}

// In the operation byte, bits 7 and 6 choose the group, bits 5 to 3 the bit number and bits 2 to 0
// the operand. 5Bh is 01 011 011, which is bit 3,e, and 7Eh is 01 111 110, which is bit 7,(hl).
// With an index prefix the displacement comes before the operation byte in memory, but the line
// prints it after, so DD CB 05 06 shows as DDCB06 05.
TEST_F(LinesTest, BitGroupPlainAndIndexed) {
    Expect({
        {{0xCB, 0x00}, "CB00|rlcr|b", "CB00|rlc|b", 2},
        {{0xCB, 0x07}, "CB07|rlcr|a", "CB07|rlc|a", 2},
        {{0xCB, 0x06}, "CB06|rlcr|m", "CB06|rlc|(hl)", 2},
        {{0xCB, 0x36}, "CB36|sllr|m", "CB36|sll|(hl)", 2},
        {{0xCB, 0x37}, "CB37|sllr|a", "CB37|sll|a", 2},
        {{0xCB, 0x46}, "CB46|bit|0,m", "CB46|bit|0,(hl)", 2},
        {{0xCB, 0x5B}, "CB5B|bit|3,e", "CB5B|bit|3,e", 2},
        {{0xCB, 0x7E}, "CB7E|bit|7,m", "CB7E|bit|7,(hl)", 2},
        {{0xCB, 0xFF}, "CBFF|bset|7,a", "CBFF|set|7,a", 2},
        {{0xCB, 0x80}, "CB80|res|0,b", "CB80|res|0,b", 2},
        {{0xDD, 0xCB, 0x05, 0x06}, "DDCB06 05|rlcr|05(ix)", "DDCB06 05|rlc|(ix+05)", 4},
        {{0xFD, 0xCB, 0xFE, 0x3E}, "FDCB3E FE|srlr|FE(iy)", "FDCB3E FE|srl|(iy+FE)", 4},
        {{0xDD, 0xCB, 0x05, 0x46}, "DDCB46 05|bit|0,05(ix)", "DDCB46 05|bit|0,(ix+05)", 4},
        {{0xFD, 0xCB, 0x10, 0xCE}, "FDCBCE 10|bset|1,10(iy)", "FDCBCE 10|set|1,(iy+10)", 4},
        {{0xDD, 0xCB, 0x05, 0x00}, "DDCB00|rlcr|b", "DDCB00|rlc|b", 4},
    });
}

// On the 8080 a row that only the Z80 has takes one byte, whatever would follow it. 38 05 has
// length 1, and the prefixes CBh and EDh do not take their second byte along, so the next line
// starts right there. Such a row prints the plain value, without the quotes or the h of a data
// area.
TEST_F(LinesTest, The8080SetShowsTheZ80OnlyRowsAsData) {
    m.InstructionSet = InstructionSet8080;
    Expect({
        {{0x08}, "08|DB|08", "08|DB|08", 1},
        {{0x38, 0x05}, "38|DB|38", "38|DB|38", 1},
        {{0x20}, "20|rim", "20|rim", 1},
        {{0x30}, "30|sim", "30|sim", 1},
        {{0xCB, 0x00}, "CB|DB|CB", "CB|DB|CB", 1},
        {{0xED, 0x44}, "ED|DB|ED", "ED|DB|ED", 1},
        {{0xD9}, "D9|exx", "D9|exx", 1},
    });
}

TEST_F(DisassemblerTest, SetSwitchChoosesTheLineAndFetchWrapsAtTheTopOfMemory) {
    // The instruction is split over the end of memory: its first two bytes are at FFFEh and FFFFh
    // and the last is at 0000h.
    Put(0xFFFE, {0xCD, 0x34});
    Put(0x0000, {0x12});
    dis.UseZilogMnemonics = false;
    EXPECT_EQ(Line(0xFFFE), "CD 3412|call|1234");
    // FFFEh + 3 is 10001h, which wraps to 0001h. The address of the next instruction therefore
    // stays within 16 bits.
    EXPECT_EQ(dis.NextAddress, 0x0001);
    dis.UseZilogMnemonics = true;
    EXPECT_EQ(Line(0x1FFFE), "CD 3412|call|1234");  // the address is taken modulo 10000h
    // FEh is -2 counted from 0202h, so the jump leads back to its own address.
    Put(0x200, {0x18, 0xFE});
    EXPECT_EQ(Line(0x200), "18 FE|jr|0200");
}

TEST_F(DisassemblerTest, DataByteItems) {
    // A byte is split into bit 7 and a seven-bit character. Characters 20h to 7Eh are quoted, with
    // +128 when bit 7 is set, so C1h is 41h + 80h and prints as 'A'+128. If the low seven bits are
    // not printable the whole byte is hexadecimal: 9Fh has 1Fh in them, and FFh has 7Fh.
    const std::vector<std::pair<uint8_t, const char*>> items = {
        {0x41, "41|DB|'A'"}, {0xC1, "C1|DB|'A'+128"}, {0x0D, "0D|DB|0Dh"},
        {0xFF, "FF|DB|FFh"}, {0x7F, "7F|DB|7Fh"},     {0x20, "20|DB|' '"},
        {0xA0, "A0|DB|' '+128"}, {0x9F, "9F|DB|9Fh"},
    };
    // The area makes every value print as data. Without it a byte such as 41h would be decoded as
    // an instruction.
    dis.Areas.SetDataArea(1, 0x100, 0x1FF, 0);
    for (const auto& [value, line] : items) {
        Put(0x100, {value});
        EXPECT_EQ(Line(0x100), line);
        EXPECT_EQ(dis.NextAddress, 0x101);
    }
}

TEST_F(DisassemblerTest, DataAreasAndRstParameters) {
    Put(0x100, {0xFF, 0x41, 0x42, 0x00});
    // Two bytes after each RST 7 are now its parameters and not code. The table is indexed by the
    // restart number, and FFh is number 7.
    dis.Areas.RSTParameterTable[7] = 2;
    dis.UseZilogMnemonics = false;
    // Decoding the RST leaves a count of 2 behind, and the next two calls use it up. These lines
    // only hold when the calls are made in this order, because the count is kept between them.
    EXPECT_EQ(Line(0x100), "FF|rst|7");
    EXPECT_EQ(Line(0x101), "41|DB|'A'");
    EXPECT_EQ(Line(0x102), "42|DB|'B'");
    // The count is down to zero here, so decoding goes back to instructions.
    EXPECT_EQ(Line(0x103), "00|nop");

    // A data area wins over the pending count, which it leaves as it was.
    dis.Areas.SetDataArea(1, 0x101, 0x101, 0);
    // Going over the RST once more sets the pending count to 2 again. The line itself is not of
    // interest.
    Line(0x100);
    EXPECT_EQ(Line(0x101), "41|DB|'A'");
    // The byte at 0101h was printed because of its area, so the count is still 2. Had it been
    // taken as a parameter, it would be 1.
    EXPECT_EQ(dis.PendingRSTBytes, 2);
    // Only instruction starts are tested: an instruction that runs into an area is whole.
    Put(0x200, {0x21, 0x34, 0x12});
    dis.Areas.SetDataArea(1, 0x201, 0x202, 0);
    // The 2 left over from above would turn the byte at 0200h into a parameter, so it is cleared
    // before an unrelated address is decoded.
    dis.PendingRSTBytes = 0;
    EXPECT_EQ(Line(0x200), "21 3412|lxi|hl,1234");
}

TEST_F(DisassemblerTest, TraceRecordBytesWrapAfterFour) {
    m.Trace.TraceRecords[5].Opcodes = {0xDD, 0x36, 0x05, 0x12};
    // Memory holds zeros, which would print as nop. The line below can therefore only come from
    // the bytes of the trace record.
    Put(0x100, {0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(Bars(dis.DisassembleInstruction(0x100, 5, 0)), "DD36 05 12|ld|(ix+05),12");
    // The next address still counts from the address passed in, 0100h + 4, although no byte was
    // fetched from memory.
    EXPECT_EQ(dis.NextAddress, 0x104);
    // A fifth fetch reads the first byte again.
    EXPECT_EQ(dis.FetchDisasmByte(), 0xDD);
}

TEST_F(DisassemblerTest, BadBankOrTraceSlotIsRefused) {
    Put(0x100, {0x00});
    // The line is saved first, because a refused call has to return an empty string and also leave
    // the last decoded line as it was.
    const std::string before = dis.ZilogLine;
    // Banks run from 0 to 15 and trace slots from 0 to 4095, with -1 standing for a read from
    // memory. The three calls each go one step beyond a limit.
    EXPECT_EQ(dis.DisassembleInstruction(0x100, -1, 16), "");
    EXPECT_EQ(dis.DisassembleInstruction(0x100, 4096, 0), "");
    EXPECT_EQ(dis.DisassembleInstruction(0x100, -2, 0), "");
    EXPECT_EQ(dis.NextAddress, 0x101);
    EXPECT_EQ(dis.ZilogLine, before);
    // The highest slot and the highest bank are still accepted. Nothing was written to that slot,
    // so its opcode bytes are zero and decode as nop.
    EXPECT_EQ(Bars(dis.DisassembleInstruction(0x100, 4095, 15)), "00|nop");
}

}  // namespace
}  // namespace navo::testing

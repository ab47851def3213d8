// The calendar clock (day count, BCD and binary fields, its native ports) and the
// block-move DMA (copies and fills across banks).

#include "io_fixture.h"

namespace navo::testing {
namespace {

TEST(ClockDayCount, CountsFromTheLastDayOf1977) {
    EXPECT_EQ(ClockDayCount({1977, 12, 31}), 0);
    EXPECT_EQ(ClockDayCount({1978, 1, 1}), 1);
    EXPECT_EQ(ClockDayCount({1978, 12, 31}), 365);
    // 22 years of 365 days are 8030, the leap days of 1980 to 1996 add 5, and 1 January itself
    // makes 8036.
    EXPECT_EQ(ClockDayCount({2000, 1, 1}), 8036);
    EXPECT_EQ(ClockDayCount({2000, 3, 1}), 8036 + 31 + 29);  // 2000 is a leap year
}

// The second argument decides whether the time source is asked. With false, the stamp already held
// is only written out again in the current number format.
TEST(LatchClock, FieldsInBcdOrBinaryAndRelatchWithoutANewTime) {
    ClockDateTime now{2019, 12, 31, 23, 59, 58};
    ClockRegisters c;
    LatchClock(c, true, [&] { return now; });
    EXPECT_EQ(c.ClockHours, 0x23);
    EXPECT_EQ(c.ClockMinutes, 0x59);
    EXPECT_EQ(c.ClockSeconds, 0x58);
    EXPECT_EQ(c.ClockMonth, 0x12);
    EXPECT_EQ(c.ClockDay, 0x31);
    EXPECT_EQ(c.ClockYear, 0x19);
    now = {2021, 6, 1, 1, 2, 3};
    c.ClockBCD = false;
    LatchClock(c, false, [&] { return now; });  // keeps the 2019 stamp
    // The held 23:59:58 in binary: 23 is 17h, 59 is 3Bh and 58 is 3Ah. The year keeps two digits,
    // 19, which is 13h.
    EXPECT_EQ(c.ClockHours, 0x17);
    EXPECT_EQ(c.ClockMinutes, 0x3B);
    EXPECT_EQ(c.ClockSeconds, 0x3A);
    EXPECT_EQ(c.ClockMonth, 0x0C);
    EXPECT_EQ(c.ClockDay, 0x1F);
    EXPECT_EQ(c.ClockYear, 0x13);
    EXPECT_EQ(c.ClockDays, ClockDayCount({2019, 12, 31}));
}

// Reads the real host clock, so only loose bounds can be checked; a host set to a year before 2020
// fails here.
TEST(HostLocalTime, GivesAPlausibleDate) {
    const ClockDateTime t = HostLocalTime();
    EXPECT_GE(t.Year, 2020);
    EXPECT_GE(t.Month, 1);
    EXPECT_LE(t.Month, 12);
    EXPECT_GE(ClockDayCount(t), 1);
}

class ClockPortTest : public IoTest {
protected:
    ClockPortTest() {
        // The source reads the member at each call, so a test moves time on by assigning to now.
        io.ClockSource = [this] { return now; };
    }
    ClockDateTime now{2000, 1, 1, 12, 34, 56};
};

TEST_F(ClockPortTest, ReadingB0LatchesThenTheOtherPortsReadTheLatchedSet) {
    // This read must come first, as it latches the time. The day count follows high byte first:
    // 8036 is 1F64h, so B2 gives 1Fh and B3 gives 64h.
    EXPECT_EQ(io.Native.NavoIn(0xB0), 0x00);
    now = {2001, 2, 3, 4, 5, 6};  // not seen until the next latch
    EXPECT_EQ(io.Native.NavoIn(0xB1), 0x00);
    EXPECT_EQ(io.Native.NavoIn(0xB2), 8036 >> 8);
    EXPECT_EQ(io.Native.NavoIn(0xB3), 8036 & 0xFF);
    EXPECT_EQ(io.Native.NavoIn(0xB4), 0x12);
    EXPECT_EQ(io.Native.NavoIn(0xB5), 0x34);
    EXPECT_EQ(io.Native.NavoIn(0xB6), 0x56);
    io.Native.NavoOut(0xB7, 0x80);  // date fields, BCD, no new time
    EXPECT_EQ(io.Native.NavoIn(0xB4), 0x00);
    EXPECT_EQ(io.Native.NavoIn(0xB5), 0x01);
    EXPECT_EQ(io.Native.NavoIn(0xB6), 0x01);
    io.Native.NavoOut(0xB7, 0x81);  // binary, no new time
    EXPECT_EQ(io.Native.NavoIn(0xB6), 1);
    // The read has a side effect: after it the ports show 2001, the time assigned above, though
    // the mode written before asked for no new time.
    EXPECT_EQ(io.Native.NavoIn(0xB7), 0x81);  // returns the mode, then latches the new time
    EXPECT_EQ(io.Native.NavoIn(0xB4), 1);     // year 2001, binary
    EXPECT_EQ(io.Native.NavoIn(0xB5), 2);
    io.Native.NavoOut(0xB7, 0x00);  // time fields, BCD, new time
    EXPECT_TRUE(io.Clock.ClockBCD);
    EXPECT_EQ(io.Native.NavoIn(0xB4), 0x04);
    io.Native.NavoOut(0xB7, 0x42);  // other values only set the mode
    EXPECT_EQ(io.Clock.ClockMode, 0x42);
    EXPECT_TRUE(io.Clock.ClockBCD);
}

class DmaTest : public IoTest {
protected:
    // Loads every register except E0, because writing the mode there starts the transfer.
    // Addresses and count go low byte first: 1234h puts 34h in E6 and 12h in E7.
    void Program(uint8_t srcBank, uint16_t src, uint8_t dstBank, uint16_t dst, uint16_t count, uint8_t fill = 0) {
        const uint8_t regs[][2] = {{0xE1, fill}, {0xE2, srcBank}, {0xE3, dstBank}, {0xE4, uint8_t(src)},
                                   {0xE5, uint8_t(src >> 8)}, {0xE6, uint8_t(dst)}, {0xE7, uint8_t(dst >> 8)},
                                   {0xE8, uint8_t(count)}, {0xE9, uint8_t(count >> 8)}};
        for (const auto& r : regs) io.Native.NavoOut(r[0], uint8_t(r[1]));
    }
    uint8_t& At(uint32_t a, int bank) { return m.Mem.At(a, bank); }
};

TEST_F(DmaTest, CopiesAcrossBanksThroughThePorts) {
    for (int i = 0; i < 16; ++i) At(0x1000 + i, 2) = uint8_t(i + 1);
    m.Mem.SetMemoryAttribute(5, 0x2000, 1);  // protected for the processor, not for the DMA
    Program(2, 0x1000, 5, 0x2000, 16);
    io.Native.NavoOut(0xE0, DMACopy);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(At(0x2000 + i, 5), i + 1);
    // The first byte after the 16 copied ones stays zero, so the count is not one too high.
    EXPECT_EQ(At(0x2010, 5), 0);
    EXPECT_EQ(io.Native.NavoIn(0xE0), 1);
    EXPECT_EQ(io.Native.NavoIn(0xE4), 0x00);  // registers not advanced
    EXPECT_EQ(io.Native.NavoIn(0xE5), 0x10);
    EXPECT_EQ(io.Native.NavoIn(0xE9), 0x00);
    EXPECT_EQ(io.Native.NavoIn(0xE8), 0x10);
}

// A 16-bit count cannot hold 65536, so 0 stands for it. Starting at 1234h, the fill has to wrap
// past FFFFh to reach the addresses below.
TEST_F(DmaTest, CountZeroFillsAll65536Addresses) {
    Program(0, 0, 7, 0x1234, 0, 0xE5);
    io.Native.NavoOut(0xE0, DMAFillDestination);
    for (uint32_t a = 0; a < 0x10000; ++a) ASSERT_EQ(At(a, 7), 0xE5) << a;
    EXPECT_EQ(At(0x1234, 6), 0);
}

// Bytes move one at a time in ascending order: 100h goes to 101h, which is then the source for
// 102h, and so on. A block copy that protects overlapping data would break this.
TEST_F(DmaTest, OverlappingCopyRepeatsTheFirstByte) {
    for (int i = 0; i < 11; ++i) At(0x100 + i, 0) = uint8_t(0x30 + i);
    Program(0, 0x100, 0, 0x101, 10);
    io.Native.NavoOut(0xE0, DMACopy);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(At(0x100 + i, 0), 0x30) << i;
}

TEST_F(DmaTest, AddressesWrapWithinTheBank) {
    At(0xFFFF, 1) = 0xAA;
    At(0x0000, 1) = 0xBB;
    Program(1, 0xFFFF, 2, 0x4000, 2);
    io.Native.NavoOut(0xE0, DMACopy);
    EXPECT_EQ(At(0x4000, 2), 0xAA);
    // The second source address wraps to 0000h of bank 1 and does not run on into bank 2.
    EXPECT_EQ(At(0x4001, 2), 0xBB);
    Program(0, 0xFFFF, 3, 0, 2, 0x11);
    io.Native.NavoOut(0xE0, DMAFillSource);  // fills the source range
    EXPECT_EQ(At(0xFFFF, 0), 0x11);
    EXPECT_EQ(At(0x0000, 0), 0x11);
}

// The common area starts at page C0h. The two source bytes straddle it: BFFFh comes from bank 3 as
// programmed, C000h from bank 0, hence 10h and not 33h.
TEST_F(DmaTest, CommonAreaRuleReadsBankZeroFromTheCommonStart) {
    m.Mem.SetCommonAddresses(0xC0, 0xFF);
    At(0xBFFF, 3) = 0x03;
    At(0xC000, 3) = 0x33;
    At(0xC000, 0) = 0x00 + 0x10;
    Program(3, 0xBFFF, 4, 0x1000, 2);
    io.Native.NavoOut(0xE0, DMACopyCommon);
    EXPECT_EQ(At(0x1000, 4), 0x03);
    EXPECT_EQ(At(0x1001, 4), 0x10);
    // Needs no new programming, since a transfer leaves the registers as they were.
    io.Native.NavoOut(0xE0, DMACopy);  // the plain rule uses bank 3 throughout
    EXPECT_EQ(At(0x1001, 4), 0x33);
}

// Bank 255 is resolved by address: 0200h falls in the lower area and reads bank 6.
TEST_F(DmaTest, Bank255IsTheBankTheMappingSelects) {
    m.Mem.SetLowerBank(6);
    At(0x0200, 6) = 0x66;
    At(0xD000, 0) = 0x99;
    Program(255, 0x0200, 255, 0xD000, 1);
    io.Native.NavoOut(0xE0, DMACopy);
    EXPECT_EQ(At(0xD000, 0), 0x66);  // address D000h lies in the common area: bank 0
}

TEST_F(DmaTest, ModesThatDoNothingStillFinish) {
    io.DMA.DMADone = 0;
    // The fill value FFh would show at 0010h if either mode filled the destination by mistake.
    Program(0, 0, 0, 0x10, 4, 0xFF);
    io.Native.NavoOut(0xE0, 7);
    EXPECT_EQ(io.Native.NavoIn(0xE0), 1);
    io.Native.NavoOut(0xE0, DMANothing);
    EXPECT_EQ(At(0x10, 0), 0);
    EXPECT_EQ(io.DMA.DMAMode, DMANothing);
}

}  // namespace
}  // namespace navo::testing

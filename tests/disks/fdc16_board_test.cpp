// The 16/64FDC board's own registers: timers, the interrupt sources with their mask,
// enable bit and priority vectors, the serial status, and the drive-control decoding.

#include <gtest/gtest.h>

#include "core/interrupts.h"
#include "core/timers.h"
#include "floppy_fixture.h"
#include "testkit/timer_clock.h"

namespace navo {
namespace {

// Drives the board through port writes and reads, then checks both the returned bytes and the
// machine state behind them. Port 19 takes the interrupt mask on a write and gives the
// highest-priority vector on a read, so a read can itself acknowledge a request. Port 18 holds the
// control byte, which sets the timer unit and gates the stubs. The helpers raise requests directly
// on the stubs, so a priority test needs no real serial or disk activity.
class Fdc16BoardTest : public testing::FloppyTest {
protected:
    // Stub of board timer k (1 to 5) under the default timer numbers: stub k.
    static int TimerStub(int k) { return DefaultTsTimerStub(k - 1); }
    int RxStub() const { return io.Devices.DeviceTable[0].RxStub; }
    int TxStub() const { return io.Devices.DeviceTable[0].TxStub; }
    void Request(int stub) { SetInterruptRequest(m.Ints, stub, true); }
    // Masked is the gate set through port 18, separate from the enable flag that the mask on port
    // 19 sets.
    bool Masked(int stub) const { return m.Ints.InterruptStubs[stub].Masked(); }
};

TEST_F(Fdc16BoardTest, TimerIntervalsInTheUnitOfTheControlRegister) {
    struct Case {
        uint8_t Control, Value;
        int32_t Interval;
    };
    // Control 00h counts in units of 64 microseconds and 10h in units of 8: 100 gives 6400 or 800,
    // and 255 gives 255 * 8 = 2040. A value of 0 gives interval 0, yet the timer still counts as
    // started.
    for (const Case& c : {Case{0x00, 100, 6400}, Case{0x10, 100, 800}, Case{0x00, 0, 0}, Case{0x10, 255, 2040}}) {
        Out(18, c.Control);
        Out(21, c.Value);
        const TsTimer& t = m.Timers.TsTimers[0];
        EXPECT_EQ(t.Interval, c.Interval) << int(c.Control) << " " << int(c.Value);
        EXPECT_FALSE(t.UseWindowTimer);
        EXPECT_TRUE(t.IntervalInMicroseconds);
        EXPECT_TRUE(t.OneShot);
        EXPECT_TRUE(t.Counting);
    }
    // A running timer keeps its interval when the unit changes; it fires once on time.
    Out(19, 0x01);
    Out(18, 0x00);
    Out(21, 100);
    Out(18, 0x10);
    EXPECT_TRUE(Enabled(TimerStub(1)));
    // Under the new unit the interval would be 800 and the request would already be pending here;
    // the old 6400 still holds.
    testing::RunInstructions(m, 6399, 4);
    EXPECT_FALSE(Pending(TimerStub(1)));
    testing::RunInstructions(m, 1, 8);
    EXPECT_TRUE(Pending(TimerStub(1)));
    EXPECT_EQ(In(19), 0xC7);
    EXPECT_FALSE(Pending(TimerStub(1)));
}

TEST_F(Fdc16BoardTest, VectorsByPriority) {
    Out(19, 0xFF);
    EXPECT_EQ(In(19), 0xFF);  // nothing active
    // The order is that of the mask bits and of the priority. Bit n answers C7h + 8 * n, so bit 2,
    // the WD179x, gives D7h.
    const int stubs[8] = {TimerStub(1), TimerStub(2), int{io.Assignments.WDInterrupt}, TimerStub(3),
                          RxStub(),     TxStub(),     TimerStub(4),               TimerStub(5)};
    for (int bit = 0; bit < 8; ++bit) Request(stubs[bit]);
    // Timers are acknowledged by the vector read; the WD179x and serial sources are not.
    EXPECT_EQ(In(19), 0xC7);
    EXPECT_EQ(In(19), 0xCF);
    EXPECT_EQ(In(19), 0xD7);
    EXPECT_EQ(In(19), 0xD7);
    // The vector read left this request standing, so it must be dropped by hand before a lower
    // source can show.
    SetInterruptRequest(m.Ints, stubs[2], false);
    EXPECT_EQ(In(19), 0xDF);
    EXPECT_EQ(In(19), 0xE7);
    SetInterruptRequest(m.Ints, stubs[4], false);
    EXPECT_EQ(In(19), 0xEF);
    SetInterruptRequest(m.Ints, stubs[5], false);
    EXPECT_EQ(In(19), 0xF7);
    EXPECT_EQ(In(19), 0xFF);  // timer 5, acknowledged
    // FFh is both timer 5's vector and the answer when nothing is active, so only the stub shows
    // that the request was taken.
    EXPECT_FALSE(Pending(stubs[7]));
    EXPECT_EQ(In(19), 0xFF);
}

TEST_F(Fdc16BoardTest, AVectorReadAcknowledgesOnlyTheTimerItNames) {
    // 12h sets bits 1 and 4, timer 2 and the receiver, whose vectors are CFh and E7h.
    Out(19, 0x12);
    Request(TimerStub(2));
    Request(RxStub());
    EXPECT_EQ(In(19), 0xCF);
    EXPECT_EQ(In(19), 0xE7);
    // A timer whose stub waits for RETI keeps its request.
    m.Ints.SetAckMode(TimerStub(2), AckDuringReti);
    Request(TimerStub(2));
    EXPECT_EQ(In(19), 0xCF);
    // The receiver's request is still pending too, but timer 2 ranks higher and hides it as long
    // as its own request stays.
    EXPECT_EQ(In(19), 0xCF);
}

TEST_F(Fdc16BoardTest, ControlRegisterStopsTimersAndGatesTheStubs) {
    Out(19, 0xFF);
    Out(21, 10);
    Request(io.Assignments.WDInterrupt);
    // Writing 09h stops the timer and drops the WD179x request raised above, but leaves the
    // transmitter's request pending although the test never raised it.
    Out(18, 0x09);
    EXPECT_FALSE(m.Timers.TsTimers[0].Enabled);
    EXPECT_TRUE(m.Timers.TsTimers[0].UseWindowTimer);
    testing::RunInstructions(m, 1, 100000);
    EXPECT_FALSE(Pending(TimerStub(1)));
    EXPECT_TRUE(Pending(TxStub()));
    EXPECT_FALSE(Pending(RxStub()));
    EXPECT_FALSE(Pending(io.Assignments.WDInterrupt));
    EXPECT_FALSE(Masked(TxStub()));
    EXPECT_EQ(In(18), 0x09);
    EXPECT_EQ(m.Timers.FDC16Control, 0x09);
    // 00h closes the gate for all eight board sources at once, whatever the mask on port 19 says.
    Out(18, 0x00);
    for (int stub : {TimerStub(1), TimerStub(2), int{io.Assignments.WDInterrupt}, TimerStub(3), RxStub(), TxStub(),
                     TimerStub(4), TimerStub(5)})
        EXPECT_TRUE(Masked(stub)) << stub;
    EXPECT_FALSE(Masked(40));  // a stub of another source
}

TEST_F(Fdc16BoardTest, MaskDisablesAndAcknowledgesTimersOnly) {
    Out(19, 0xFF);
    Request(TimerStub(1));
    Request(io.Assignments.WDInterrupt);
    // Clearing the mask disables both sources, but only the timer loses its request; the WD179x
    // request survives while disabled.
    Out(19, 0x00);
    EXPECT_FALSE(Enabled(TimerStub(1)));
    EXPECT_FALSE(Pending(TimerStub(1)));
    EXPECT_FALSE(Enabled(io.Assignments.WDInterrupt));
    EXPECT_TRUE(Pending(io.Assignments.WDInterrupt));
}

TEST_F(Fdc16BoardTest, SerialStatus) {
    EXPECT_EQ(In(16) & 0xE0, 0x00);
    Request(TxStub());
    // 80h is the transmitter's request and 04h is set in each full value checked here. The
    // receiver adds 40h, giving C4h.
    EXPECT_EQ(In(16), 0x84);
    Request(RxStub());
    EXPECT_EQ(In(16), 0xC4);
    // Mask bit 4 lets the pending receive request through, and that adds 20h: C4h becomes E4h.
    Out(19, 0x10);
    EXPECT_EQ(In(16), 0xE4);
    EXPECT_EQ(board.FDC16SerialStatus, 0xE4);
}

TEST_F(Fdc16BoardTest, DriveControlDecoding) {
    struct Case {
        const char* What;
        uint8_t Port, Value;
        int Drive, Side, Density, Kind;
    };
    const Case cases[] = {
        {"OUT 26 00h keeps the drive", 26, 0x00, 2, 1, 1, 3},
        {"OUT 26 04h selects drive 3", 26, 0x04, 3, 1, 1, 3},
        {"OUT 26 51h", 26, 0x51, 1, 1, 2, 2},
        {"OUT 15 FFh", 15, 0xFF, 1, 0, 1, 2},
        {"OUT 15 FEh", 15, 0xFE, 1, 0, 1, 2},
        {"OUT 15 07h", 15, 0x07, 4, 1, 2, 3},
        {"OUT 13 00h only single density", 13, 0x00, 2, 1, 1, 3},
        {"OUT 13 02h", 13, 0x02, 4, 1, 1, 3},
        {"OUT 12 68h", 12, 0x68, 3, 1, 2, 3},
    };
    for (const Case& c : cases) {
        // Each case starts from the same registers, so no case depends on the one before. For
        // example, 00h on port 26 has no drive bit set and keeps drive 2, but still takes the
        // density from 2 to 1.
        wd.Regs.CurrentDrive = 2;
        wd.Regs.Side = 1;
        wd.Regs.Density = 2;
        wd.Regs.Kind = 3;
        Out(c.Port, c.Value);
        EXPECT_EQ(wd.Regs.CurrentDrive, c.Drive) << c.What;
        EXPECT_EQ(wd.Regs.Side, c.Side) << c.What;
        EXPECT_EQ(wd.Regs.Density, c.Density) << c.What;
        EXPECT_EQ(wd.Regs.Kind, c.Kind) << c.What;
    }
    // Bit 5 written to port 26 reads back as bit 3, so the byte read is not the byte written.
    Out(26, 0x20);
    EXPECT_EQ(In(26) & 0x08, 0x08);
    Out(26, 0x00);
    EXPECT_EQ(In(26) & 0x08, 0x00);
    Out(15, 0x5A);
    EXPECT_EQ(In(15), 0x5A);
}

TEST_F(Fdc16BoardTest, RestoreLineAndBoardReset) {
    wd.WDHeadPositions[1] = 9;
    Out(20, 0x0A);  // bit 3 set: no restore; bit 1 set: side 0
    EXPECT_EQ(wd.WDHeadPositions[1], 9);
    EXPECT_EQ(wd.Regs.Side, 0);
    // With bits 3 and 1 both clear, the head of drive 1 returns from 9 to 0 and side 1 is chosen:
    // the side is the inverse of bit 1.
    Out(20, 0x00);
    EXPECT_EQ(wd.WDHeadPositions[1], 0);
    EXPECT_EQ(wd.Regs.Side, 1);

    wd.Regs.Track = 5;
    wd.WDHeadPositions[3] = 4;
    // The select bits are active low: FBh has only bit 2 clear, which means drive 3.
    Out(14, 0xFB);  // WDReset, then drive 3 selected
    EXPECT_EQ(wd.Regs.Track, 0);
    EXPECT_EQ(wd.WDHeadPositions[3], 0);
    EXPECT_EQ(wd.Regs.CurrentDrive, 3);
    EXPECT_EQ(In(14), 0x00);
}

TEST_F(Fdc16BoardTest, ResetValuesAndDipSwitches) {
    // The switches must be set before the reset, which copies them into the flags checked below.
    io.Boards.C16FDCDipSwitch = 0xA4;  // bits 7, 5, 2
    io.Boards.C64FDCDipSwitch = 0x01;
    // Nonzero mask and control bytes ensure that the zeros found afterwards come from the reset.
    Out(19, 0xFF);
    Out(18, 0x18);
    floppies.ResetFDC16Board();
    EXPECT_EQ(board.FDC16InterruptMask, 0);
    EXPECT_EQ(m.Timers.FDC16Control, 0);
    EXPECT_EQ(wd.FDC16Flags[4], 0x48);  // motor bit 3 and dip switch bit 2 in bit 6
    // 15h is 01h + 04h from the 16FDC switches plus 10h from the 64FDC switch.
    EXPECT_EQ(wd.FDC16Flags[6], 0x15);  // bits 7, 5 in bits 0, 2; the 64FDC switch in bit 4
    EXPECT_EQ(wd.FDC16Flags[5], 0x03);
    EXPECT_EQ(wd.FDC16Flags[7], 0xFF);
    EXPECT_EQ(wd.Regs.Kind, 2);
    EXPECT_EQ(wd.Regs.Sector, 1);
}

}  // namespace
}  // namespace navo

// The TUART board through its ports on the real-hardware map: status, commands, the
// interrupt mask and vector, timers, the parallel ports with the input wait, bindings that
// name nothing, and its settings.

#include "restarted_machine.h"
#include "system_fixture.h"
#include "testkit/timer_clock.h"

namespace navo::testing {
namespace {

// Channel A's ports: 32 status, 33 data, 34 command, 35 mask / vector, 36 parallel, 37-41 timers.
enum : uint8_t { kStatusA = 32, kDataA = 33, kCommandA = 34, kMaskA = 35, kVectorA = 35, kParallelA = 36, kTimer1A = 37 };
// Channel B repeats channel A's port offsets from its own base: the vector is three above the
// status port, 128 + 3 = 131 here and 32 + 3 = 35 there.
enum : uint8_t { kStatusB = 128, kVectorB = 131 };

// The board as the program's machine has it.
class TuartTest : public SystemTest {
protected:
    // The base constructor has already attached the host as the panel. Attaching the view
    // afterwards makes it the one that records the wait light, which ParallelPorts reads from
    // WaitLights.
    TuartTest() : boards(sys.Boards), serial(io), parallel(io) {
        m.AttachPanel(&view);
        // Channel A: serial device 1, parallel device 9 (the default bindings).
        for (auto [d, c] : {std::pair{1, &serial}, std::pair{9, &parallel}}) {
            c->DeviceNumber = d;
            io.Devices.ConsoleTypes[d] = ConsoleTTY;
            io.Devices.AttachConsole(d, ConsoleTTY, c);
        }
    }
    // Reads and writes go straight to the board's port functions. No processor instruction runs,
    // so no T-states pass unless a test runs some itself.
    uint8_t In(uint8_t port) { return boards.RealHard.RealHardIn(port); }
    void Out(uint8_t port, uint8_t value) { boards.RealHard.RealHardOut(port, value); }
    TUART& Tuart() { return boards.RealHard.TUARTBoard; }
    InterruptStub& Stub(int s) { return m.Ints.InterruptStubs[s]; }
    // The stub number is looked up through the timer or device on each call, so the tests follow
    // the current assignment instead of fixing numbers. Only the sense stub, 18, is written out.
    int TimerStub(int timer) const { return m.Timers.TsTimers[timer].InterruptStub; }
    int SerialRx() const { return io.Devices.DeviceTable[1].RxStub; }
    int SerialTx() const { return io.Devices.DeviceTable[1].TxStub; }
    int ParRx() const { return io.Devices.DeviceTable[9].RxStub; }
    int ParTx() const { return io.Devices.DeviceTable[9].TxStub; }

    IoBoards& boards;
    FakeFrontPanel view{m, host};
    TestConsole serial, parallel;
};

TEST_F(TuartTest, StatusShowsTheSerialDeviceAndAnyActiveSource) {
    EXPECT_EQ(In(kStatusA), 0x04);
    serial.Offer("x");
    serial.SetStatus(StatusTxEmpty);
    // 04h is the idle value. The waiting character and the empty transmitter together add C0h,
    // giving C4h, and bit 5 stays clear because neither serial stub is enabled yet.
    EXPECT_EQ(In(kStatusA), 0xC4) << "serial stubs disabled";
    Out(kMaskA, 0x30);  // enables the serial receive and transmit stubs
    EXPECT_EQ(In(kStatusA), 0xE4);
    Out(kMaskA, 0x00);
    // The mask write above has disabled the serial stubs, so if bit 5 is still set it can only
    // come from this timer stub, which is enabled directly and not through the mask register.
    SetInterruptEnable(m.Ints, TimerStub(7), true);  // timer 3 of channel A
    SetInterruptRequest(m.Ints, TimerStub(7), true);
    EXPECT_EQ(In(kStatusA), 0xE4) << "bit 5 follows any active source";
    // Activity on channel A must not leak into channel B, which still reads the idle value.
    EXPECT_EQ(In(kStatusB), 0x04);
}

TEST_F(TuartTest, CommandResetsAndMasksTheChannel) {
    // Enabling the stubs first gives the reset something to undo; otherwise the checks for
    // disabled timer stubs would pass without it.
    Out(kMaskA, 0xFF);
    Out(kTimer1A + 2, 10);  // timer 3 of channel A (TsTimers 7) runs
    ASSERT_TRUE(m.Timers.TsTimers[7].Enabled);
    SetInterruptRequest(m.Ints, SerialRx(), true);
    // 09h is bit 0, the reset, plus bit 3, which lifts the mask. Timers 5 to 9 are channel A's
    // five, so each must end up stopped, with its stub disabled but unmasked.
    Out(kCommandA, 0x09);  // reset, interrupts on
    for (int t = 5; t <= 9; ++t) {
        EXPECT_FALSE(m.Timers.TsTimers[t].Enabled) << t;
        EXPECT_FALSE(Stub(TimerStub(t)).Enabled()) << t;
        EXPECT_FALSE(Stub(TimerStub(t)).Masked()) << t;
    }
    // The reset treats the two serial directions differently: it raises the transmitter's request
    // and drops the receiver's, which was set just before the command.
    EXPECT_TRUE(Stub(SerialTx()).Pending()) << "transmitter empty";
    EXPECT_FALSE(Stub(SerialRx()).Pending());
    EXPECT_FALSE(Stub(SerialRx()).Masked());
    EXPECT_FALSE(Stub(ParTx()).Masked());
    // After a reset the register and the stubs disagree on purpose: the register still reads FFh
    // while the timer stubs are disabled.
    EXPECT_EQ(Tuart().Channels[0].InterruptMask, 0xFF) << "the mask register is kept";

    SetInterruptRequest(m.Ints, SerialRx(), true);
    // With bit 0 clear nothing is reset, so the request just made stays pending behind the mask.
    Out(kCommandA, 0x00);  // masks without resetting
    EXPECT_TRUE(Stub(SerialRx()).Pending());
    for (int s : {TimerStub(5), TimerStub(9), SerialRx(), SerialTx(), ParTx()}) EXPECT_TRUE(Stub(s).Masked()) << s;
    EXPECT_FALSE(Stub(ParRx()).Masked()) << "the parallel input stub is never masked here";
}

TEST_F(TuartTest, UnmaskingCountsARequestThatWaitedBehindTheMask) {
    Out(kCommandA, 0x00);  // masked
    Out(kMaskA, 0x01);     // timer 1's stub enabled
    TsTimerExpired(m, 5);
    m.Timers.TsTimers[5].Enabled = true;
    // The request is stored in the stub although it is masked; it just does not count towards
    // IntPending yet.
    SetInterruptRequest(m.Ints, TimerStub(5), true);
    EXPECT_FALSE(m.Ints.IntPending());
    // 08h lifts the mask without the reset bit. With 09h the waiting request would not be what is
    // tested, since a reset also touches the timers.
    Out(kCommandA, 0x08);
    EXPECT_TRUE(m.Ints.IntPending());
    Out(kCommandA, 0x00);
    EXPECT_FALSE(m.Ints.IntPending());
}

TEST_F(TuartTest, MaskBit7GoesToTimer5OrToTheParallelInput) {
    // Enabled by hand so that the check below shows the mask write turning it off: in timer 5 mode
    // the parallel input stub is disabled, not left alone.
    SetInterruptEnable(m.Ints, ParRx(), true);
    Out(kMaskA, 0x80);  // command bit 2 clear: timer 5
    EXPECT_TRUE(Stub(TimerStub(9)).Enabled());
    EXPECT_FALSE(Stub(ParRx()).Enabled());
    // Command bit 2 hands mask bit 7 over to the parallel input. From here on mask writes no
    // longer reach timer 5's stub, which keeps the state it had.
    Out(kCommandA, 0x04);
    Out(kMaskA, 0x00);
    EXPECT_TRUE(Stub(TimerStub(9)).Enabled()) << "timer 5 unchanged";
    Out(kMaskA, 0x80);
    EXPECT_TRUE(Stub(ParRx()).Enabled());
    // The other bits in order: timer 1, 2, sense, timer 3, serial Rx, Tx, timer 4.
    const int stubs[] = {TimerStub(5), TimerStub(6), ParTx(), TimerStub(7), SerialRx(), SerialTx(), TimerStub(8)};
    // One bit at a time walks through the seven stubs. Each write must also disable the stub of
    // the bit before, because a mask write replaces the whole set and does not add to it.
    for (int bit = 0; bit < 7; ++bit) {
        Out(kMaskA, uint8_t(1 << bit));
        for (int other = 0; other < 7; ++other) EXPECT_EQ(Stub(stubs[other]).Enabled(), other == bit) << bit << " " << other;
    }
    // Until now bit 2 reached the parallel device's transmit stub. With the flag cleared it goes
    // to the channel's own SensInterrupt, 18 by default.
    Tuart().Channels[0].ParPortUsesSens = false;  // the sense bit then gates stub 18
    Out(kMaskA, 0x04);
    EXPECT_TRUE(Stub(18).Enabled());
}

TEST_F(TuartTest, TimerIntervalsUseTheUnitOfTheCommand) {
    Out(kCommandA, 0x10);
    Out(kTimer1A + 2, 10);
    const TsTimer& t3 = m.Timers.TsTimers[7];
    // Command bit 4 selects the unit: set, a count of 10 gives 10 * 8 = 80; clear, it gives 10 *
    // 64 = 640.
    EXPECT_EQ(t3.Interval, 80);
    // The interval is loaded even so: the mask governs the interrupt, not the timer.
    EXPECT_FALSE(Stub(TimerStub(7)).Enabled()) << "mask bit 3 is clear";
    Out(kCommandA, 0x00);
    Out(kMaskA, 0x08);
    Out(kTimer1A + 2, 10);
    EXPECT_EQ(t3.Interval, 640);
    EXPECT_TRUE(Stub(TimerStub(7)).Enabled());
    EXPECT_TRUE(t3.OneShot);
    EXPECT_TRUE(t3.Counting);
    EXPECT_TRUE(TsTimerExpiryAhead(m.Timers));
    // 640 us at 4 T-states per microsecond: the request comes after 2560 T-states.
    testing::RunInstructions(m, 640, 4);
    // Exactly 640 * 4 = 2560 T-states have run and the request is not there yet. The next
    // instruction brings it, which fixes the boundary to within one instruction.
    EXPECT_FALSE(Stub(TimerStub(7)).Pending());
    testing::RunInstructions(m, 1, 4);
    EXPECT_TRUE(Stub(TimerStub(7)).Pending());
}

TEST_F(TuartTest, VectorAnswersTheHighestActiveLevel) {
    Out(kMaskA, 0xFF);
    // Answers have the form of 8080 RST opcodes, C7h + 8 * level, with timer 1 at level 0 and
    // timer 5 at level 7. Sense is level 2, so D7h; timer 2 is level 1, so CFh. FFh is also the
    // answer when nothing is active.
    EXPECT_EQ(In(kVectorA), 0xFF);
    // Sense and serial receiver active: D7h, nothing acknowledged.
    SetInterruptRequest(m.Ints, ParTx(), true);
    SetInterruptRequest(m.Ints, SerialRx(), true);
    EXPECT_EQ(In(kVectorA), 0xD7);
    EXPECT_EQ(In(kVectorA), 0xD7);
    // Timer 2 comes first and is acknowledged by the read.
    m.Timers.TsTimers[6].Enabled = true;
    TsTimerExpired(m, 6);
    EXPECT_TRUE(Stub(TimerStub(6)).Pending());
    EXPECT_EQ(In(kVectorA), 0xCF);
    EXPECT_FALSE(Stub(TimerStub(6)).Pending());
    // Reading the vector acknowledges a timer twice over: the stub's request and the timer's Fired
    // flag both go.
    EXPECT_FALSE(m.Timers.TsTimers[6].Fired);
    SetInterruptRequest(m.Ints, ParTx(), false);
    // The receiver's request has waited behind sense and timer 2 all along and now surfaces as
    // level 4.
    EXPECT_EQ(In(kVectorA), 0xE7);
    SetInterruptRequest(m.Ints, SerialRx(), false);
    SetInterruptRequest(m.Ints, SerialTx(), true);
    EXPECT_EQ(In(kVectorA), 0xEF);
    SetInterruptRequest(m.Ints, SerialTx(), false);
    SetInterruptRequest(m.Ints, TimerStub(9), true);
    // Timer 5 and an idle channel both answer FFh, so only the cleared request below shows that
    // the timer was really found.
    EXPECT_EQ(In(kVectorA), 0xFF);
    EXPECT_FALSE(Stub(TimerStub(9)).Pending()) << "timer 5 acknowledged";
    SetInterruptEnable(m.Ints, 18, true);
    SetInterruptRequest(m.Ints, 18, true);
    EXPECT_EQ(In(kVectorA), 0xD7) << "stub 18 counts although the parallel device is the sense input";
    EXPECT_EQ(In(kVectorB), 0xFF);
}

TEST_F(TuartTest, BindingsThatNameNothingAreNeverActive) {
    TUARTChannel& a = Tuart().Channels[0];
    a.SerialDev = 16;
    a.ParDev = -1;
    a.SensInterrupt = 64;
    a.Timer = {15, -1, 20, 99, 100};
    // Each of these writes walks through the bindings: the mask over all stubs, the command over
    // devices and timers, the last one over timer 1.
    Out(kMaskA, 0xFF);
    Out(kCommandA, 0x09);
    Out(kTimer1A, 5);
    EXPECT_EQ(In(kStatusA), 0x04);
    EXPECT_EQ(In(kVectorA), 0xFF);
    EXPECT_EQ(In(kDataA), 0x00);
    // No result is checked for these two writes; they only have to return with no device to take
    // the byte.
    Out(kDataA, 'x');
    Out(kParallelA, 'y');
}

TEST_F(TuartTest, ParallelPorts) {
    Out(kParallelA, 0x80);
    EXPECT_EQ(parallel.Output, "");
    Out(kParallelA, 0x7F);
    EXPECT_EQ(parallel.Output, "\x7F");

    // With the wait off, the read returns the device's last byte at once and never yields.
    io.Wait.D80ideIOWaitEnabled = false;
    parallel.Last = 0x33;
    EXPECT_EQ(In(kParallelA), 0x33);
    EXPECT_EQ(host.Yields, 0);

    io.Wait.D80ideIOWaitEnabled = true;
    int yields = 0;
    // The character arrives only on the fourth yield, so the read has to keep yielding until then
    // and stop right after.
    host.OnYield = [&] {
        if (++yields == 4) parallel.Offer("P");
    };
    EXPECT_EQ(In(kParallelA), 'P');
    EXPECT_EQ(yields, 4);
    // One on and one off: the earlier read without a wait left the light alone.
    EXPECT_EQ(view.WaitLights, (std::vector<bool>{true, false}));

    // Putting the light out is how a wait is cancelled. Nothing new has been offered, so the read
    // falls back on the last byte, still P.
    host.OnYield = [&] { io.Wait.SetInputWaitLight(false); };
    EXPECT_EQ(In(kParallelA), 'P') << "cancelled: what the device gives";
}

TEST_F(TuartTest, SettingsDefaultsAndRoundTrip) {
    // A value that is not the default, so the checks below show that initialisation replaces what
    // was in memory.
    Tuart().Channels[0].SerialDev = 7;
    sys.InitMachine();  // an empty store gives the defaults
    const TUARTChannel& a = Tuart().Channels[0];
    const TUARTChannel& b = Tuart().Channels[1];
    EXPECT_EQ(a.SerialDev, 1);
    EXPECT_EQ(a.ParDev, 9);
    EXPECT_EQ(a.SensInterrupt, 18);
    EXPECT_EQ(a.Timer, (std::array<int16_t, 5>{5, 6, 7, 8, 9}));
    EXPECT_TRUE(a.ParPortUsesSens);
    EXPECT_EQ(b.SerialDev, 2);
    EXPECT_EQ(b.ParDev, 10);
    EXPECT_EQ(b.SensInterrupt, 26);
    EXPECT_EQ(b.Timer, (std::array<int16_t, 5>{10, 11, 12, 13, 14}));
    EXPECT_TRUE(b.ParPortUsesSens);

    // Timer bindings are written straight to the store. The one in memory is still 6, so the 3
    // read after the restart also shows that the saves below leave this key as it was.
    host.WriteSetting("CTUART", "CTUARTTimer2A", "3");
    host.WriteSetting("CTUART", "CTUARTTimer3A", "15");   // no such timer: the default
    host.WriteSetting("CTUART", "CTUARTTimer5B", "-1");
    Tuart().Channels[1].SerialDev = 4;
    Tuart().Channels[1].ParDev = 12;
    Tuart().Channels[0].ParPortUsesSens = false;
    Tuart().Channels[1].SensInterrupt = 40;
    Tuart().SaveTUARTSettings();
    SaveInterruptAssignments(m, io);
    EXPECT_EQ(host.ReadSetting("IO", "CTUARTParPortUsesSensA", ""), "False");
    // The sense stub is kept with the interrupt assignments and not under IO, so both saves are
    // made before the restart, which copies the store when it is constructed.
    EXPECT_EQ(host.ReadSetting("InterruptAssignments", "CTUARTSensBInterrupt0", ""), "40");

    RestartedMachine restarted(host);
    const TUART& t = restarted.Boards.RealHard.TUARTBoard;
    EXPECT_EQ(t.Channels[1].SerialDev, 4);
    EXPECT_EQ(t.Channels[1].ParDev, 12);
    EXPECT_FALSE(t.Channels[0].ParPortUsesSens);
    EXPECT_TRUE(t.Channels[1].ParPortUsesSens);
    EXPECT_EQ(t.Channels[1].SensInterrupt, 40);
    // 3 is accepted. 15 is one past the last timer and falls back to 7, as -1 does to 14 for
    // channel B's fifth timer.
    EXPECT_EQ(t.Channels[0].Timer, (std::array<int16_t, 5>{5, 3, 7, 8, 9}));
    EXPECT_EQ(t.Channels[1].Timer[4], 14);
}

}  // namespace
}  // namespace navo::testing

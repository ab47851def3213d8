// The device layer: registers of the 16 device numbers, the status byte, the ready
// requests on the interrupt stubs, the control sequences, windows and their absence.

#include "io_fixture.h"

namespace navo::testing {
namespace {

// Drives the device layer through its register calls and checks the effect in the device records,
// the interrupt stubs and the attached windows. A device's ready states are the pending flags of
// its two stubs, so setting a status, moving a data byte and asking for the status byte all meet
// there. A window takes part only while it is attached for the type that the device has at that
// moment; otherwise the generic behaviour applies. Most tests therefore set the type, attach the
// window and only then touch registers.
class DeviceLayerTest : public IoTest {
protected:
    // Returns a reference, so a test that changes a mask or a stub number changes the live record
    // the layer works from.
    DeviceRecord& Dev(int d) { return io.Devices.DeviceTable[d]; }
    // Sets both directions explicitly, so a case in a loop inherits nothing from the one before
    // it.
    void SetReady(int d, bool in, bool out) {
        io.Devices.DeviceSetStatus(d, in ? StatusRxFull : StatusRxEmpty);
        io.Devices.DeviceSetStatus(d, out ? StatusTxEmpty : StatusTxFull);
    }
};

TEST_F(DeviceLayerTest, GenericDeviceWithDefaults) {
    SetReady(0, false, false);
    // With no window behind it, the generic device answers a data read with 0x1A.
    EXPECT_EQ(io.Devices.DeviceReadRegister(0, DeviceData), 0x1A);
    EXPECT_EQ(io.Devices.DeviceReadRegister(0, DeviceStatusControl), 0x00);
    SetReady(0, false, true);
    io.Devices.DeviceWriteRegister(0, DeviceData, 'x');  // dropped, and no longer ready for output
    EXPECT_FALSE(io.Devices.DeviceIsOutputReady(0));
    // This register reads FFh whatever the device's state; device 0 has just become not ready and
    // still gives it.
    for (int d = 0; d < kDeviceCount; ++d) EXPECT_EQ(io.Devices.DeviceReadRegister(d, DeviceReadsFF), 0xFF);
}

TEST_F(DeviceLayerTest, ReadyStatesLiveInTheStubsPendingFlags) {
    SetReady(5, true, false);
    EXPECT_TRUE(Pending(DefaultRxStub(5)));
    EXPECT_FALSE(Pending(DefaultTxStub(5)));
    EXPECT_TRUE(io.Devices.DeviceIsInputReady(5));
    // A request on a disabled stub marks the device ready without interrupting.
    EXPECT_FALSE(m.Ints.IntPending());
    // The request raised earlier is still pending, so enabling the stub is enough to make it count
    // as an interrupt.
    io.Devices.DeviceEnableRxFullInt(5, true);
    EXPECT_TRUE(m.Ints.IntPending());
}

TEST_F(DeviceLayerTest, StatusByteFromMasksValuesAndReadyStates) {
    struct Case {
        uint8_t IM, IV, OM, OV, S;
        bool In, Out;
        uint8_t Expected;
    };
    // A bit clear in a ready mask shows that direction: it takes the bit from the ready value
    // while ready and the complement while not. With masks FDh and FEh and values 2 and 1, input
    // ready alone gives 02h. With mask FEh and value 0, bit 0 is 0 while input is ready and 1
    // while it is not. Bits set in both masks come from StatusValue.
    const Case cases[] = {
        {0xFD, 2, 0xFE, 1, 0x00, true, true, 0x03},
        {0xFD, 2, 0xFE, 1, 0x00, true, false, 0x02},
        {0xFD, 2, 0xFE, 1, 0x00, false, true, 0x01},
        {0xFD, 2, 0xFE, 1, 0x00, false, false, 0x00},
        {0xFD, 2, 0xFE, 1, 0x80, false, false, 0x80},  // StatusValue bit 7 always set
        {0xFD, 2, 0xFE, 1, 0x80, true, true, 0x83},
        {0xFE, 0, 0xFF, 0, 0x00, true, true, 0x00},    // inverted input sense on bit 0...
        {0xFE, 0, 0xFF, 0, 0x00, false, true, 0x01},   // ...the output state shows nowhere
        {0xFE, 0, 0xFF, 0, 0x00, false, false, 0x01},
        {0xFD, 2, 0xFD, 2, 0x00, true, false, 0x00},   // a bit clear in both masks shows output
        {0xFD, 2, 0xFD, 2, 0x00, false, true, 0x02},
        {0xFD, 2, 0xFD, 0, 0x00, true, false, 0x02},   // (the complement while not ready)
    };
    // Only device 2 is used; all five fields and both ready states are rewritten for each case.
    for (const Case& c : cases) {
        DeviceRecord& r = Dev(2);
        r.InputReadyMask = c.IM;
        r.InputReadyValue = c.IV;
        r.OutputReadyMask = c.OM;
        r.OutputReadyValue = c.OV;
        r.StatusValue = c.S;
        SetReady(2, c.In, c.Out);
        EXPECT_EQ(io.Devices.DeviceStatusByte(2), c.Expected)
            << std::hex << int(c.IM) << " " << int(c.IV) << " " << int(c.OM) << " " << int(c.OV) << " "
            << int(c.S) << " in " << c.In << " out " << c.Out;
    }
}

// A window that notes whether its device's requests were still raised when the layer
// handed it a data byte.
class CheckingConsole : public TestConsole {
public:
    CheckingConsole(IoSystem& io, Machine& m) : TestConsole(io), m_(m) {}
    uint8_t InputByte() override {
        // The flag is noted before the base class runs, because handing out the byte can raise the
        // request again when more input is waiting.
        RxPendingInside = m_.Ints.InterruptStubs[devices_.DeviceTable[DeviceNumber].RxStub].Pending();
        return TestConsole::InputByte();
    }
    void OutPutByte(uint8_t& v) override {
        TxPendingInside = m_.Ints.InterruptStubs[devices_.DeviceTable[DeviceNumber].TxStub].Pending();
        TestConsole::OutPutByte(v);
    }
    // Both start as true, so the checks for false can pass only if the layer really called the
    // window and had already dropped the request.
    bool RxPendingInside = true;
    bool TxPendingInside = true;

private:
    Machine& m_;
};

TEST_F(DeviceLayerTest, DataAccessDropsTheRequestBeforeTheByteMoves) {
    CheckingConsole w(io, m);
    io.Devices.ConsoleTypes[3] = ConsoleTTY;
    io.Devices.AttachConsole(3, ConsoleTTY, &w);
    const int rx = Dev(3).RxStub, tx = Dev(3).TxStub;
    // Two bytes tell the two outcomes apart: after 'a' one is left and the request returns, after
    // 'b' the queue is empty and it stays down.
    w.Offer("ab");
    EXPECT_EQ(io.Devices.DeviceReadRegister(3, DeviceData), 'a');
    EXPECT_FALSE(w.RxPendingInside);
    EXPECT_TRUE(Pending(rx));  // raised again by the window: one byte left
    EXPECT_EQ(io.Devices.DeviceReadRegister(3, DeviceData), 'b');
    EXPECT_FALSE(Pending(rx));
    // Raises the transmit request, so that the write has something to drop before the byte reaches
    // the window.
    io.Devices.DeviceSetStatus(3, StatusTxEmpty);
    io.Devices.DeviceWriteRegister(3, DeviceData, 'z');
    EXPECT_FALSE(w.TxPendingInside);
    EXPECT_EQ(w.Output, "z");
    // Ready again once the byte is out, unlike the generic device, which stays not ready after a
    // write.
    EXPECT_TRUE(Pending(tx));
}

TEST_F(DeviceLayerTest, Intel8251FollowsItsProgrammingSequence) {
    Dev(1).IOtypeNumber = IOtype8251;
    // An interrupt is enabled when the control byte, masked with the EI mask, equals the EI value.
    // Bit 2 is set up here for receive and bit 0 for transmit, so the command 05h turns on both.
    Dev(1).RxFullEIMask = 0x04;
    Dev(1).RxFullEIValue = 0x04;
    Dev(1).TxEmptyEIMask = 0x01;
    Dev(1).TxEmptyEIValue = 0x01;
    const int rx = Dev(1).RxStub, tx = Dev(1).TxStub;
    // Low bits 00 in the mode byte mean synchronous operation, and bit 7 clear means two sync
    // characters. The states therefore run from 0 through 1 and 2 to 3, where command bytes are
    // taken.
    const int sync2[] = {1, 2, 3};
    for (int expected : sync2) {
        io.Devices.DeviceWriteRegister(1, DeviceStatusControl, 0x00);
        EXPECT_EQ(Dev(1).ControlState, expected);
        EXPECT_FALSE(m.Ints.InterruptStubs[rx].Enabled());
    }
    io.Devices.DeviceWriteRegister(1, DeviceStatusControl, 0x05);  // command: TxEN and RxE
    EXPECT_EQ(Dev(1).ControlState, 3);
    EXPECT_TRUE(m.Ints.InterruptStubs[rx].Enabled());
    EXPECT_TRUE(m.Ints.InterruptStubs[tx].Enabled());
    // Bit 6 of a command sends the sequence back to state 0, so the next byte is a mode byte
    // again. The enable bits are clear in 40h, and both interrupts go off.
    io.Devices.DeviceWriteRegister(1, DeviceStatusControl, 0x40);  // internal reset
    EXPECT_EQ(Dev(1).ControlState, 0);
    EXPECT_FALSE(m.Ints.InterruptStubs[rx].Enabled());
    EXPECT_FALSE(m.Ints.InterruptStubs[tx].Enabled());
    // The low bits 10 select asynchronous mode, which has no sync characters, so the state goes
    // from 0 straight to 3.
    io.Devices.DeviceWriteRegister(1, DeviceStatusControl, 0x4E);  // asynchronous mode byte
    EXPECT_EQ(Dev(1).ControlState, 3);
    io.Devices.DeviceWriteRegister(1, DeviceStatusControl, 0x80);  // sync mode, one sync character
    EXPECT_EQ(Dev(1).ControlState, 3);                     // (a command byte in state 3)
    // After the reset the same 80h is read as a mode byte. Bit 7 set asks for a single sync
    // character, so state 1 is skipped and the state becomes 2.
    io.Devices.DeviceWriteRegister(1, DeviceStatusControl, 0x40);
    io.Devices.DeviceWriteRegister(1, DeviceStatusControl, 0x80);
    EXPECT_EQ(Dev(1).ControlState, 2);
}

TEST_F(DeviceLayerTest, Motorola6850EnablesOnlyTheReceiveInterrupt) {
    Dev(4).IOtypeNumber = IOtype6850;
    Dev(4).RxFullEIMask = 0x80;
    Dev(4).RxFullEIValue = 0x80;
    Dev(4).TxEmptyEIMask = 0x00;
    Dev(4).TxEmptyEIValue = 0x00;  // would enable under the general rule
    const int rx = Dev(4).RxStub, tx = Dev(4).TxStub;
    // Turned on beforehand, so the control write has to switch the transmit interrupt off and not
    // merely leave it alone.
    io.Devices.DeviceEnableTxReadyInt(4, true);
    // 95h has bit 7 set, which matches the receive mask and value of 80h; 15h further down differs
    // only in that bit and turns receive off.
    io.Devices.DeviceWriteRegister(4, DeviceStatusControl, 0x95);
    EXPECT_TRUE(m.Ints.InterruptStubs[rx].Enabled());
    EXPECT_FALSE(m.Ints.InterruptStubs[tx].Enabled());
    io.Devices.DeviceWriteRegister(4, DeviceStatusControl, 0x15);
    EXPECT_FALSE(m.Ints.InterruptStubs[rx].Enabled());
    EXPECT_FALSE(m.Ints.InterruptStubs[tx].Enabled());
    // The general rule, with the default masks, never enables anything.
    Dev(6).IOtypeNumber = IOtypeUSART;
    io.Devices.DeviceWriteRegister(6, DeviceStatusControl, 0xFF);
    EXPECT_FALSE(m.Ints.InterruptStubs[Dev(6).RxStub].Enabled());
    EXPECT_FALSE(m.Ints.InterruptStubs[Dev(6).TxStub].Enabled());
}

TEST_F(DeviceLayerTest, VectorRegisterReadsTransmitStubAndWritesBoth) {
    // Only the transmit stub gets this vector, so the read shows which of the two stubs the
    // register reports.
    m.Ints.InterruptStubs[Dev(7).TxStub].Vector = 0xD7;
    EXPECT_EQ(io.Devices.DeviceReadRegister(7, DeviceVector), 0xD7);
    io.Devices.DeviceWriteRegister(7, DeviceVector, 0xE0);
    EXPECT_EQ(m.Ints.InterruptStubs[Dev(7).TxStub].Vector, 0xE0);
    EXPECT_EQ(m.Ints.InterruptStubs[Dev(7).RxStub].Vector, 0xE0);
}

TEST_F(DeviceLayerTest, NoStubMeansNeverReadyAndNoRequest) {
    // A stub number of -1 means the device has none. Its ready states then have nowhere to be
    // kept, and setting a status is lost.
    Dev(9).RxStub = -1;
    Dev(9).TxStub = -1;
    io.Devices.DeviceSetStatus(9, StatusRxFull);
    io.Devices.DeviceSetStatus(9, StatusTxEmpty);
    EXPECT_FALSE(io.Devices.DeviceIsInputReady(9));
    EXPECT_FALSE(io.Devices.DeviceIsOutputReady(9));
    EXPECT_FALSE(m.Ints.IntPending());
    // Enabling and setting a vector must also cope with -1; the reads that follow give the same
    // answers as an idle generic device.
    io.Devices.DeviceEnableRxFullInt(9, true);
    io.Devices.DeviceWriteRegister(9, DeviceVector, 0x12);
    EXPECT_EQ(io.Devices.DeviceReadRegister(9, DeviceData), 0x1A);
    EXPECT_EQ(io.Devices.DeviceReadRegister(9, DeviceStatusControl), 0x00);
    // Looks at the whole stub table, so a request that landed on some other device's stub would
    // show as well.
    for (const InterruptStub& s : m.Ints.InterruptStubs) EXPECT_FALSE(s.Pending());
}

TEST_F(DeviceLayerTest, BadRegistersDevicesAndConsoleTypes) {
    EXPECT_EQ(io.Devices.DeviceReadRegister(0, 4), 0);
    EXPECT_EQ(io.Devices.DeviceReadRegister(0, -1), 0);
    // The bad device number wins over the register: even the register that otherwise reads FFh
    // gives 0.
    EXPECT_EQ(io.Devices.DeviceReadRegister(16, DeviceReadsFF), 0);
    EXPECT_FALSE(io.Devices.DeviceIsInputReady(-1));
    // Nothing is compared for these two calls; they only have to return without harm for numbers
    // outside 0 to 15.
    io.Devices.DeviceWriteRegister(99, DeviceData, 1);
    io.Devices.DeviceSetStatus(16, StatusRxFull);

    io.Devices.ConsoleTypes[2] = 9;  // no such type: reads 0, never ready, ignores writes
    io.Devices.DeviceSetStatus(2, StatusRxFull);
    io.Devices.DeviceSetStatus(2, StatusTxEmpty);
    EXPECT_EQ(io.Devices.DeviceReadRegister(2, DeviceReadsFF), 0);
    EXPECT_EQ(io.Devices.DeviceReadRegister(2, DeviceStatusControl), 0);
    EXPECT_FALSE(io.Devices.DeviceIsOutputReady(2));
    io.Devices.DeviceWriteRegister(2, DeviceVector, 0x44);
    EXPECT_NE(m.Ints.InterruptStubs[Dev(2).RxStub].Vector, 0x44);
    // The receive request raised above is still pending at this point. A data read drops it before
    // the console type decides the answer, so the flag clears although the type is unknown.
    EXPECT_EQ(io.Devices.DeviceReadRegister(2, DeviceData), 0);
    EXPECT_FALSE(Pending(Dev(2).RxStub));  // the data read still dropped the request
}

TEST_F(DeviceLayerTest, AConsoleTypeWithoutItsWindowBehavesAsTheGenericDevice) {
    io.Devices.ConsoleTypes[5] = ConsoleCRT;  // no window recorded
    io.Devices.DeviceSetStatus(5, StatusRxFull);
    // 02h is the input ready bit under the default masks; with no window the ready state still
    // comes from the stub.
    EXPECT_EQ(io.Devices.DeviceReadRegister(5, DeviceStatusControl), 0x02);
    EXPECT_EQ(io.Devices.DeviceReadRegister(5, DeviceData), 0x1A);
    io.Devices.DeviceWriteRegister(5, DeviceData, 'q');

    // A window recorded for another type is not used once the type changes.
    TestConsole tty(io);
    io.Devices.ConsoleTypes[5] = ConsoleTTY;
    io.Devices.AttachConsole(5, ConsoleTTY, &tty);
    io.Devices.DeviceWriteRegister(5, DeviceData, 'a');
    // Only the type changes here and the TTY window stays attached, so 'b' must not reach it.
    io.Devices.ConsoleTypes[5] = ConsolePrinter;
    io.Devices.DeviceWriteRegister(5, DeviceData, 'b');
    EXPECT_EQ(tty.Output, "a");
    // The test never sets the number itself; attaching the window gives it.
    EXPECT_EQ(tty.DeviceNumber, 5);

    // A window that goes away is forgotten.
    io.Devices.ConsoleTypes[5] = ConsoleTTY;
    // Detaching goes by the window, not the device number. The type is set back to TTY first, so
    // the null result comes from the detach and not from a type that does not match.
    io.Devices.DetachConsole(&tty);
    EXPECT_EQ(io.Devices.ConsoleWindowOf(5), nullptr);
}

// The layer owns the status of a device a window serves: the window tells it changes, the
// layer composes the status byte and serves the control and vector registers itself.
TEST_F(DeviceLayerTest, AWindowTellsItsStatusAndTheLayerServesTheRegisters) {
    TestConsole w(io);
    io.Devices.ConsoleTypes[8] = ConsoleTTY;
    io.Devices.AttachConsole(8, ConsoleTTY, &w);
    w.SetStatus(StatusTxEmpty);
    EXPECT_TRUE(io.Devices.DeviceIsOutputReady(8));
    EXPECT_EQ(io.Devices.DeviceReadRegister(8, DeviceStatusControl), 0x01);
    // The line state goes through the same call as the ready states, but the window reports it
    // through IsOnLine.
    w.SetStatus(StatusOnLine);
    EXPECT_TRUE(w.IsOnLine());
    io.Devices.DeviceWriteRegister(8, DeviceVector, 0x30);
    EXPECT_EQ(io.Devices.DeviceReadRegister(8, DeviceVector), 0x30);
    Dev(8).TxEmptyEIMask = 0x01;  // control bit 0 enables the transmit interrupt
    Dev(8).TxEmptyEIValue = 0x01;
    io.Devices.DeviceWriteRegister(8, DeviceStatusControl, 0x01);
    EXPECT_TRUE(m.Ints.InterruptStubs[Dev(8).TxStub].Enabled());
}

// A window's say in its ready states shapes the status byte the layer composes; a read of
// the status register, and only that, tells the window first.
TEST_F(DeviceLayerTest, AWindowsReadyHooksShapeTheStatusTheLayerComposes) {
    class Narrowing : public TestConsole {
    public:
        using TestConsole::TestConsole;
        // Hides the input whatever the layer passes in, so the device can have a pending receive
        // request and still count as not ready.
        bool InputReady(bool) override { return false; }
        void StatusPolled() override {
            ++Polls;
            // Changes the state from inside the hook, which makes the order visible: the new state
            // shows in the byte being read only if the hook runs before the byte is composed.
            SetStatus(StatusTxEmpty);
        }
        int Polls = 0;
    };
    Narrowing w(io);
    io.Devices.ConsoleTypes[3] = ConsoleTTY;
    io.Devices.AttachConsole(3, ConsoleTTY, &w);
    io.Devices.DeviceSetStatus(3, StatusRxFull);
    EXPECT_TRUE(Pending(Dev(3).RxStub));
    EXPECT_FALSE(io.Devices.DeviceIsInputReady(3));
    EXPECT_FALSE(io.Devices.DeviceIsOutputReady(3));
    // Expects input false, from the narrowed answer, and output true, from the poll that this very
    // read causes. The output was still not ready one line earlier.
    EXPECT_EQ(io.Devices.DeviceReadRegister(3, DeviceStatusControl), ComposeStatusByte(Dev(3), false, true));
    EXPECT_EQ(w.Polls, 1);
    EXPECT_TRUE(io.Devices.DeviceIsOutputReady(3));
    // Vector and data reads must leave the poll count at 1.
    io.Devices.DeviceReadRegister(3, DeviceVector);
    io.Devices.DeviceReadRegister(3, DeviceData);
    EXPECT_EQ(w.Polls, 1);
}

TEST_F(DeviceLayerTest, LoadConsoleSettingsReadsEachRecordAndRejectsBadValues) {
    host.WriteSetting("Console3", "InputReadyMask", "254");
    // 300 does not fit in a byte, so the default of 2 is kept; the value is neither cut down to 44
    // nor limited to 255.
    host.WriteSetting("Console3", "InputReadyValue", "300");  // not a byte: default
    host.WriteSetting("Console3", "OnLine", "True");
    host.WriteSetting("Console3", "InByte", "65");
    host.WriteSetting("Console3", "InInvert", "abc");          // not a number: default
    host.WriteSetting("Console3", "IOtypeNumber", "3");
    host.WriteSetting("Console3", "IOtypeName", "6850");
    // Enabled on purpose before loading, because loading the settings must also leave the device's
    // receive interrupt off.
    io.Devices.DeviceEnableRxFullInt(3, true);
    io.Devices.LoadConsoleSettings();
    const DeviceRecord& r = Dev(3);
    EXPECT_EQ(r.InputReadyMask, 0xFE);
    EXPECT_EQ(r.InputReadyValue, 2);
    EXPECT_TRUE(r.OnLine);
    EXPECT_EQ(r.InByte, 65);
    EXPECT_EQ(r.InInvert, 0);
    EXPECT_EQ(r.IOtypeNumber, IOtype6850);
    EXPECT_EQ(r.IOtypeName, "6850");
    EXPECT_FALSE(m.Ints.InterruptStubs[r.RxStub].Enabled());
    // Device 4 has no stored settings, so its record shows the defaults and nothing carried over
    // from device 3.
    EXPECT_EQ(Dev(4).OutputReadyMask, 0xFE);
    EXPECT_FALSE(Dev(4).OnLine);
}

class FakePropsDialog : public DevicePropsDialog {
public:
    bool ShowIOProps(DevicePropsValues& values) override {
        // Keeps a copy of what the layer passed in before the edits below overwrite it.
        Seen = values;
        values.StatusValue = 0x40;
        values.OutInvert = 0x80;
        values.IOtypeName = "edited";
        // The edits have been made by now even when the answer is false, so it is up to the caller
        // to discard them.
        return Accept;
    }
    DevicePropsValues Seen;
    bool Accept = true;
};

TEST_F(DeviceLayerTest, ShowDevicePropsTakesTheValuesOnlyWhenAccepted) {
    FakePropsDialog dialog;
    io.Devices.PropsDialog = &dialog;
    Dev(12).InputReadyMask = 0x7F;
    dialog.Accept = false;
    io.Devices.ShowDeviceProps(12);
    EXPECT_EQ(dialog.Seen.Caption, "I/O Properties for Device 12");
    EXPECT_EQ(dialog.Seen.SettingsSection, "Console12");
    EXPECT_EQ(dialog.Seen.InputReadyMask, 0x7F);
    // The dialog did write 40h into its values, but the refusal keeps that out of the record.
    EXPECT_EQ(Dev(12).StatusValue, 0);
    dialog.Accept = true;
    io.Devices.ShowDeviceProps(12);
    EXPECT_EQ(Dev(12).StatusValue, 0x40);
    EXPECT_EQ(Dev(12).OutInvert, 0x80);
    EXPECT_EQ(Dev(12).IOtypeName, "edited");
    // A field the dialog left alone comes back with the value it had, since the accepted values
    // started from the record.
    EXPECT_EQ(Dev(12).InputReadyMask, 0x7F);
}

}  // namespace
}  // namespace navo::testing

// The real-hardware port map: every input and output port against a prepared machine with
// fakes for the boards of other parts, the same ports with those boards absent, and the
// map's edge cases (MIO control, PRI, bank select).

#include <functional>
#include <map>

#include "io_fixture.h"

namespace navo::testing {
namespace {

// The boards' functions are spread over the console devices, and device d reads as the letter 'a'
// + d, so an answer or an output names the device that was chosen. The boards of other parts stay
// unattached until a test calls AttachBoards.
class RealHardwareMapTest : public IoTest {
protected:
    RealHardwareMapTest()
        : boards(m, io), fdc16(log), fdc0(log, "IntelFDC0", 0x30), fdc1(log, "IntelFDC1", 0x38), dsfdc1(log),
          fif(log), cassette(log) {
        boards.Attach();
        m.AttachPanel(&view);
        io.Wait.D80ideIOWaitEnabled = false;
        BoardSettings& b = io.Boards;
        b.MIOserialDev = 0;
        b.MIOParONEinDev = 1;
        b.MIOParONEoutDev = 2;
        b.MIOParTWOinDev = 3;
        b.MIOParTWOoutDev = 4;
        b.PIO1DevA = 5, b.PIO1DevB = 6, b.PIO2DevA = 7, b.PIO2DevB = 8;
        b.PIO3DevA = 9, b.PIO3DevB = 10, b.PIO4DevA = 11, b.PIO4DevB = 12;
        b.CPRIdmDev = 13;
        TUART& t = boards.RealHard.TUARTBoard;
        t.Channels[0].SerialDev = 14;
        t.Channels[1].SerialDev = 15;
        // Devices 1 and 3 also serve the MIO parallel inputs, so IN 1 and IN 36 both read 'b', and
        // IN 132 reads 'd'.
        t.Channels[0].ParDev = 1;
        t.Channels[1].ParDev = 3;
        for (int d = 0; d < kDeviceCount; ++d) {
            // A map node does not move, so the address given to AttachConsole stays good while the
            // map grows.
            TestConsole& c = consoles.try_emplace(d, io).first->second;
            c.DeviceNumber = d;
            c.Last = uint8_t('a' + d);  // what a data read gives
            io.Devices.ConsoleTypes[d] = ConsoleTTY;
            io.Devices.AttachConsole(d, ConsoleTTY, &c);
        }
    }
    void AttachBoards() {
        RealHardwareMap& r = boards.RealHard;
        r.FDC16 = &fdc16;
        r.IntelFDC0 = &fdc0;
        r.IntelFDC1 = &fdc1;
        r.DSfdc1 = &dsfdc1;
        r.FIF0 = &fif;
        r.Cassette = &cassette;
        // The cassette status bits also ask for the open window, so attaching the board alone
        // would leave them clear.
        host.OpenWindows.insert("Cassette Tape");
    }
    void Ready(int device, bool input, bool output) {
        io.Devices.DeviceSetStatus(device, input ? StatusRxFull : StatusRxEmpty);
        io.Devices.DeviceSetStatus(device, output ? StatusTxEmpty : StatusTxFull);
    }
    // The ready states the input table expects.
    void Prepare() {
        // Start from nothing ready, so a ready bit that turns up in an answer comes from one of
        // the devices named below.
        for (int d = 0; d < kDeviceCount; ++d) Ready(d, false, false);
        Ready(0, true, true);    // MIO serial
        Ready(2, false, true);   // MIO ONE output side
        Ready(5, true, false);   // 4PIO pair 1 input
        Ready(8, false, true);   // 4PIO pair 2 output
        Ready(9, true, false);   // 4PIO pair 3 input
        Ready(12, false, true);  // 4PIO pair 4 output
        Ready(14, false, true);  // TUART A serial: transmitter free
        boards.RealHard.MIOControl = 0x00;
        m.Mem.SetBankSelect(0x24);
        cassette.InputReady = true;
        cassette.OutputReady = false;
    }
    uint8_t In(uint8_t port) { return boards.RealHard.RealHardIn(port); }
    void Out(uint8_t port, uint8_t value) { boards.RealHard.RealHardOut(port, value); }
    std::string Output(int d) { return consoles.at(d).Output; }

    IoBoards boards;
    FakeFrontPanel view{m, host};
    // Declared before the fakes because they take it in their constructors, and members are built
    // in this order.
    BoardLog log;
    FakeFdc16 fdc16;
    FakeIntellec fdc0, fdc1;
    FakeDSfdc1 dsfdc1;
    FakeFif fif;
    FakeCassette cassette;
    std::map<int, TestConsole> consoles;
};

// The answers with every board present; `present` false gives those with the boards of
// other parts absent. Ports not listed read UnusedPortValue.
std::map<int, uint8_t> ExpectedInputs(bool present) {
    // A few answers traced: IN 32 has 80h set because device 14 can transmit, while IN 128, with
    // device 15 not ready, shows 04h alone. IN 97 reads device 5, so 'f'. IN 84 is 20h because the
    // printer's device is not ready. IN 0 is not listed, since MIO control 0 leaves the cassette
    // read off.
    std::map<int, uint8_t> e = {
        {1, 'b'}, {2, 'a'}, {3, 0x13}, {27, 0x24}, {32, 0x84}, {33, 'o'}, {35, 0xFF}, {36, 'b'},
        {43, 0}, {44, 0}, {45, 0}, {46, 0}, {47, 0}, {50, 0}, {52, 0}, {53, 0}, {54, 0}, {55, 0},
        {58, 0}, {60, 0}, {61, 0}, {62, 0}, {63, 0}, {84, 0x20},
        {96, 0x80}, {97, 'f'}, {98, 0x00}, {100, 0x00}, {101, 'h'}, {102, 0x80},
        {104, 0x80}, {105, 'j'}, {106, 0x00}, {108, 0x00}, {109, 'l'}, {110, 0x80},
        {128, 0x04}, {129, 'p'}, {131, 0xFF}, {132, 'd'},
        {28, 0x00}, {30, 0x00},
    };
    if (!present) return e;
    // The fake controller's answer is the port number with bit 7 set, so IN 8 gives 88h and IN 20
    // gives 94h.
    for (int p = 8; p <= 20; ++p) e[p] = uint8_t(0x80 | p);
    e[26] = 0x80 | 26;
    e[6] = 0xCB;
    e[7] = 0xCA;
    e[29] = 0xCA;
    e[28] = 0x40;  // the cassette has input and its window is open
    e[42] = 0x2A;
    e[48] = 0x30, e[49] = 0x31, e[51] = 0x33;
    e[56] = 0x38, e[57] = 0x39, e[59] = 0x3B;
    e[125] = 0x7D, e[126] = 0x7E, e[127] = 0x7F;
    return e;
}

TEST_F(RealHardwareMapTest, EveryInputPortWithAndWithoutTheBoardsOfOtherParts) {
    // The absent case must run first, because nothing detaches the boards again.
    for (const bool present : {false, true}) {
        if (present) AttachBoards();
        const std::map<int, uint8_t> expected = ExpectedInputs(present);
        // With a single unused value, a port that really answers 00h or FFh could not be told from
        // an unused one. IN 35, for example, must give FFh even when unused ports read 00h.
        for (const uint8_t upv : {uint8_t(0x00), uint8_t(0xFF)}) {
            SCOPED_TRACE(std::string(present ? "boards present" : "boards absent") + ", UPV " + std::to_string(upv));
            io.Router.SelectPortValue(upv);
            for (int p = 0; p < 256; ++p) {
                // Repeated for each port, so that no read can change the ready states that a later
                // answer depends on.
                Prepare();
                const auto it = expected.find(p);
                EXPECT_EQ(In(uint8_t(p)), it != expected.end() ? it->second : upv) << "IN " << p;
            }
        }
    }
    EXPECT_EQ(boards.RealHard.MIOStatus, 0x13);
}

// Everything an output of this map can change.
std::string Snapshot(Machine& m, RealHardwareMap& r, BoardLog& log, std::map<int, TestConsole>& consoles) {
    // The log goes in as its length alone, which is enough because a further call makes it longer.
    // Being text, a failed comparison prints which part changed.
    std::string s = "log" + std::to_string(log.Calls.size()) + " mio" + std::to_string(r.MIOControl) + " bank" +
                    std::to_string(m.Mem.BankSelect()) + "/" + std::to_string(m.Mem.LowerBank()) + "/" +
                    std::to_string(m.Mem.BankingMode());
    for (const TUARTChannel& c : r.TUARTBoard.Channels)
        s += " tuart" + std::to_string(c.Command) + "/" + std::to_string(c.InterruptMask);
    for (const TsTimer& t : m.Timers.TsTimers) s += " t" + std::to_string(t.Interval) + (t.Enabled ? "e" : "");
    for (const InterruptStub& st : m.Ints.InterruptStubs) s += st.Enabled() ? "1" : "0";
    for (auto& [d, c] : consoles) s += " out" + std::to_string(d) + "=" + c.Output;
    return s;
}

// The loop at the end takes the ports in rising order, and state carries over from one to the
// next. Ports with a row run their setup, output and check; the others must leave the snapshot as
// it was. The timer rows depend on this order: OUT 34 and OUT 130 set the channel commands before
// the timers of that channel are written.
TEST_F(RealHardwareMapTest, EveryOutputPort) {
    AttachBoards();
    RealHardwareMap& r = boards.RealHard;
    struct Row {
        int Port;
        uint8_t Value;
        std::function<void()> Setup;
        std::function<void()> Check;
    };
    // Compares the tail of the log, as earlier ports have left their calls in it. The size check
    // must come first, or the iterator would start before the beginning of the log. The calls are
    // captured by value because the check runs after logged has returned.
    auto logged = [this](std::vector<std::string> calls) {
        return [this, calls] {
            ASSERT_GE(log.Calls.size(), calls.size());
            EXPECT_EQ(std::vector<std::string>(log.Calls.end() - long(calls.size()), log.Calls.end()), calls);
        };
    };
    // Nothing clears the console output during this test, so comparing the whole text works only
    // while no two rows send to the same device.
    auto sent = [this](int device, std::string text) { return [this, device, text] { EXPECT_EQ(Output(device), text); }; };
    auto none = [] {};
    // Pairs such as 04h and FBh are complements: the first sets bit 2 alone, the second every bit
    // but that one, which shows that no other bit decides.
    std::vector<Row> rows = {
        {0, 99, [&] { r.MIOControl = 0x10; }, logged({"Cassette OutPutByte 99"})},
        {1, 'x', [&] { r.MIOControl = 0x00; }, sent(2, "x")},
        {1, 'y', [&] { r.MIOControl = 0x80; }, sent(4, "y")},
        {2, 's', none, sent(0, "s")},
        {3, 0xC5, none, [&] { EXPECT_EQ(r.MIOControl, 0xC5); }},
        {6, 0xFF, none, logged({"Cassette ControlACR 255"})},
        {7, 7, none, logged({"Cassette OutPutByte 7"})},
        {27, 0x24, none, [&] {
             EXPECT_EQ(m.Mem.BankSelect(), 0x24);
             EXPECT_EQ(m.Mem.LowerBank(), 2);
             EXPECT_EQ(m.Mem.BankingMode(), 1);
         }},
        {31, 31, none, logged({"Cassette OutPutByte 31"})},
        {33, 'A', none, sent(14, "A")},
        {34, 0x08, none, [&] { EXPECT_EQ(r.TUARTBoard.Channels[0].Command, 0x08); }},
        {35, 0x01, none, [&] {
             EXPECT_EQ(r.TUARTBoard.Channels[0].InterruptMask, 0x01);
             EXPECT_TRUE(m.Ints.InterruptStubs[m.Timers.TsTimers[5].InterruptStub].Enabled());
         }},
        {36, 0x7F, none, sent(1, "\x7F")},
        {42, 42, none, logged({"FIF0 Port0 42"})},
        {49, 1, none, logged({"IntelFDC0 IOPBlow 1"})},
        {50, 2, none, logged({"IntelFDC0 IOPBhigh 2"})},
        {51, 3, none, logged({"IntelFDC0 StopOperation 3"})},
        {57, 1, none, logged({"IntelFDC1 IOPBlow 1"})},
        {58, 2, none, logged({"IntelFDC1 IOPBhigh 2"})},
        {59, 3, none, logged({"IntelFDC1 StopOperation 3"})},
        {83, 0x04, none, [&] { EXPECT_TRUE(m.Ints.InterruptStubs[io.Devices.DeviceTable[13].TxStub].Enabled()); }},
        {83, 0xFB, none, [&] { EXPECT_FALSE(m.Ints.InterruptStubs[io.Devices.DeviceTable[13].TxStub].Enabled()); }},
        {84, 0x41, none, sent(13, "A")},
        {94, 0x04, none, logged({"IntelFDC0 InterruptsMasked 1", "IntelFDC1 InterruptsMasked 1"})},
        {94, 0xFB, none, logged({"IntelFDC0 InterruptsMasked 0", "IntelFDC1 InterruptsMasked 0"})},
        {99, '1', none, sent(6, "1")},
        {103, '2', none, sent(8, "2")},
        {107, '3', none, sent(10, "3")},
        {111, '4', none, sent(12, "4")},
        {124, 0x0B, none, logged({"DSfdc1 Ireset 1", "DSfdc1 HomeDrive 11", "DSfdc1 Bootstrap 1", "DSfdc1 DZprot 1"})},
        {124, 0xF0, none, logged({"DSfdc1 Ireset 0", "DSfdc1 HomeDrive 240", "DSfdc1 Bootstrap 0", "DSfdc1 DZprot 0"})},
        {125, 5, none, logged({"DSfdc1 DMAlow 5"})},
        {126, 6, none, logged({"DSfdc1 DMAhigh 6"})},
        {127, 7, none, logged({"DSfdc1 Command 7"})},
        {129, 'B', none, sent(15, "B")},
        {130, 0x18, none, [&] { EXPECT_EQ(r.TUARTBoard.Channels[1].Command, 0x18); }},
        {131, 0x40, none, [&] {
             EXPECT_EQ(r.TUARTBoard.Channels[1].InterruptMask, 0x40);
             // Channel B's five timers start at TsTimers[10], so bit 6 of its mask enables its
             // fourth timer.
             EXPECT_TRUE(m.Ints.InterruptStubs[m.Timers.TsTimers[13].InterruptStub].Enabled());
         }},
        {132, 0x7E, none, sent(3, "\x7E")},
    };
    // Port 16 has an input but no output row, so it falls under the ports that must change
    // nothing.
    for (int p = 8; p <= 26; ++p)
        if (p != 16) rows.push_back({p, uint8_t(p + 1), none, logged({"FDC16 Out " + std::to_string(p) + " " + std::to_string(p + 1)})});
    for (int p = 52; p <= 55; ++p) rows.push_back({p, uint8_t(p), none, logged({"IntelFDC0 Reset " + std::to_string(p)})});
    for (int p = 60; p <= 63; ++p) rows.push_back({p, uint8_t(p), none, logged({"IntelFDC1 Reset " + std::to_string(p)})});
    // Timers 1 to 5 of each channel: A's command has bit 4 clear (64 us), B's set (8 us).
    for (int n = 1; n <= 5; ++n) {
        // n is captured by value because the checks run after this loop has ended. Ports 37 to 41
        // drive TsTimers 5 to 9: 10 steps of 64 us make 640.
        rows.push_back({36 + n, 10, none, [&, n] {
                            const TsTimer& t = m.Timers.TsTimers[4 + n];
                            EXPECT_EQ(t.Interval, 640);
                            EXPECT_TRUE(t.Enabled && t.OneShot && t.Counting && t.IntervalInMicroseconds);
                            EXPECT_FALSE(t.UseWindowTimer);
                        }});
        // Ports 133 to 137 drive TsTimers 10 to 14: 10 steps of 8 us make 80.
        rows.push_back({132 + n, 10, none, [&, n] { EXPECT_EQ(m.Timers.TsTimers[9 + n].Interval, 80); }});
    }

    std::map<int, int> count;
    for (const Row& row : rows) ++count[row.Port];
    for (int p = 0; p < 256; ++p) {
        if (count.count(p) == 0) {
            const std::string before = Snapshot(m, r, log, consoles);
            Out(uint8_t(p), 0x00);
            Out(uint8_t(p), 0xFF);
            EXPECT_EQ(Snapshot(m, r, log, consoles), before) << "OUT " << p;
            continue;
        }
        for (const Row& row : rows) {
            if (row.Port != p) continue;
            SCOPED_TRACE("OUT " + std::to_string(p) + " value " + std::to_string(row.Value));
            row.Setup();
            Out(uint8_t(p), row.Value);
            row.Check();
        }
    }
}

TEST_F(RealHardwareMapTest, MIOControlChoosesCassetteParallelPortAndStatusSource) {
    AttachBoards();
    Prepare();
    RealHardwareMap& r = boards.RealHard;
    io.Router.SelectPortValue(0xFF);
    EXPECT_EQ(In(0), 0xFF) << "bit 5 clear: no cassette read";
    r.MIOControl = 0x20;
    EXPECT_EQ(In(0), 0xCA);
    EXPECT_EQ(In(1), 'b') << "ONE input";
    r.MIOControl = 0x80;
    EXPECT_EQ(In(1), 'd') << "TWO input";
    Out(1, 'z');
    EXPECT_EQ(Output(4), "z");
    EXPECT_EQ(Output(2) + Output(0), "") << "never the other side nor the serial port";

    // Status bit 2 shows the cassette only with some control bit set and its window open.
    cassette.OutputReady = true;
    r.MIOControl = 0x00;
    EXPECT_EQ(In(3) & 0x04, 0);
    r.MIOControl = 0x01;
    EXPECT_EQ(In(3) & 0x04, 0x04);
    // The cassette is still ready on both sides; closing the window alone clears its bits in IN 3
    // and IN 28.
    host.OpenWindows.clear();
    EXPECT_EQ(In(3) & 0x04, 0);
    EXPECT_EQ(In(28), 0x00);
    EXPECT_EQ(In(7), 0xCA) << "the data ports do not ask whether the window is open";

    // Bit 4 by control bits 7-6.
    const struct {
        uint8_t Control;
        int Device;
        bool Input;
    } sources[] = {{0x00, 2, false}, {0x40, 1, true}, {0x80, 4, false}, {0xC0, 3, true}};
    // Bit 7 chooses port ONE (devices 1 and 2) or TWO (3 and 4), bit 6 the output or the input
    // side: C0h is the input of TWO, device 3.
    for (const auto& s : sources) {
        r.MIOControl = s.Control;
        for (bool ready : {false, true}) {
            for (int d = 1; d <= 4; ++d) Ready(d, !ready, !ready);  // every other side the opposite
            Ready(s.Device, s.Input ? ready : !ready, s.Input ? !ready : ready);
            EXPECT_EQ(In(3) & 0x10, ready ? 0x10 : 0) << std::hex << int(s.Control);
        }
    }
}

TEST_F(RealHardwareMapTest, PrinterDropsBytesWithBit7AndReportsBusy) {
    // C1h is 41h with bit 7 set; it is dropped, not stripped to 'A'.
    Out(84, 0xC1);
    EXPECT_EQ(Output(13), "");
    Out(84, 0x41);
    EXPECT_EQ(Output(13), "A");  // the console raised its transmit request again
    EXPECT_EQ(In(84), 0x00);
    Ready(13, false, false);
    EXPECT_EQ(In(84), 0x20);
}

TEST_F(RealHardwareMapTest, BankSelectSwitchesToMaskMode) {
    Out(27, 0x00);
    EXPECT_EQ(m.Mem.BankingMode(), 1);
    EXPECT_EQ(m.Mem.BankSelect(), 0);
    EXPECT_EQ(m.Mem.LowerBank(), 0);
    // In the values tried here the lowest set bit gives the bank: 30h has bits 4 and 5 and gives
    // 4; 24h, in the output table, has bits 2 and 5 and gives 2.
    Out(27, 0x30);
    EXPECT_EQ(m.Mem.LowerBank(), 4);
    EXPECT_EQ(In(27), 0x30);
}

TEST_F(RealHardwareMapTest, ResetsOfTheBoards) {
    RealHardwareMap& r = boards.RealHard;
    // These values are unlike the reset ones, so a field that the reset skips would show. Not all
    // go to 0: the ready values and the TUART status return to 80h.
    r.MIOControl = 0x55;
    r.PIOInReadyValue = r.PIOOutReadyValue = 1;
    r.TUARTBoard.Channels[1].InterruptMask = 0x12;
    r.TUARTBoard.Channels[1].Status = 0;
    ResetBus(m, io);
    EXPECT_EQ(r.MIOControl, 0);
    EXPECT_EQ(r.PIOInReadyValue, 0x80);
    EXPECT_EQ(r.PIOOutReadyValue, 0x80);
    EXPECT_EQ(r.TUARTBoard.Channels[1].InterruptMask, 0);
    EXPECT_EQ(r.TUARTBoard.Channels[1].Status, 0x80);
}

}  // namespace
}  // namespace navo::testing

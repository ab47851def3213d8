// The native port map: device registers and their aliases, timers, scratch and bank
// registers, selectors, version, the disk interface's ports handed on and absent services.

#include "io_fixture.h"

namespace navo::testing {
namespace {

// Calls the native port map directly, with no guest code running, and checks both what a port
// answers and what an output leaves behind in devices, timers, stubs, memory banks and the panel.
// Several reads change state: a data read takes a byte from the console, a timer status read
// acknowledges the expiry and port 7Dh flips a bit. The order of the reads inside a test therefore
// matters. Unused ports read 00h unless a test selects another value.
class NativeMapTest : public IoTest {
protected:
    NativeMapTest() {
        m.AttachPanel(&view);
        io.Router.SelectPortValue(0);
    }
    uint8_t In(uint8_t port) { return io.Native.NavoIn(port); }
    void Out(uint8_t port, uint8_t value) { io.Native.NavoOut(port, value); }
    // Destroyed before the base class that holds the machine, so its destructor can still give the
    // panel back to the host.
    FakeFrontPanel view{m, host};
};

TEST_F(NativeMapTest, DevicePortsApplyTheInvertMasksToDataOnly) {
    TestConsole w0(io), w1(io);
    io.Devices.ConsoleTypes[0] = ConsoleTTY;
    io.Devices.ConsoleTypes[1] = ConsoleTTY;
    io.Devices.AttachConsole(0, ConsoleTTY, &w0);
    io.Devices.AttachConsole(1, ConsoleTTY, &w1);
    io.Devices.DeviceTable[0].InInvert = 0xFF;
    io.Devices.DeviceTable[1].OutInvert = 0x80;
    io.Devices.DeviceTable[0].StatusValue = 0x10;
    w0.Offer("A");
    // Read while the byte is still waiting: the stored 10h joined with 02h for a full receiver.
    // Through the invert mask it would be EDh.
    EXPECT_EQ(In(0x21), 0x12);  // status: not inverted
    EXPECT_EQ(In(0x20), 0xBE);  // 41h XOR FFh
    Out(0x24, 0x41);
    Out(0x25, 0x41);            // control: not inverted (general rule, nothing enabled)
    // 41h XOR 80h. The single byte also shows that the control output to 25h sent nothing to the
    // console.
    EXPECT_EQ(w1.Output, "\xC1");
}

TEST_F(NativeMapTest, DeviceAndRegisterOfEveryDevicePortAndAlias) {
    // Register 2 of device n holds the vector of its transmit stub: make them all differ.
    for (int d = 0; d < kDeviceCount; ++d) m.Ints.InterruptStubs[io.Devices.DeviceTable[d].TxStub].Vector = uint8_t(0xA0 + d);
    // Four ports per device from 20h on: data, status, vector, and one that reads FFh. Port 2Ah is
    // 10 past the start, so device 2, register 2, and answers A2h. With no console attached, data
    // reads 1Ah and status 00h.
    for (int p = 0x20; p < 0x60; ++p) {
        const int d = (p - 0x20) / 4;
        const uint8_t expected = p % 4 == 2 ? uint8_t(0xA0 + d) : p % 4 == 3 ? 0xFF : p % 4 == 0 ? 0x1A : 0x00;
        EXPECT_EQ(In(uint8_t(p)), expected) << std::hex << p;
    }
    Out(0x2A, 0x77);  // OUT 42 writes the vector of device 2, the register IN 42 reads
    EXPECT_EQ(In(0x2A), 0x77);
    // The output sets the receive stub's vector as well, although the input reads only the
    // transmit stub's.
    EXPECT_EQ(m.Ints.InterruptStubs[io.Devices.DeviceTable[2].RxStub].Vector, 0x77);

    const struct {
        uint8_t Port;
        int Device;
    } aliases[] = {{0x70, 14}, {0x72, 15}, {0x7A, 1}, {0x7C, 0}, {0x7E, 8}};
    for (const auto& a : aliases) {
        // The value is above FFh on purpose: the port gives its low byte, so 170h reads as 70h.
        io.Devices.DeviceTable[a.Device].InByte = 0x100 + a.Port;
        io.Devices.DeviceSetStatus(a.Device, StatusTxEmpty);
        EXPECT_EQ(In(a.Port), a.Port) << std::hex << int(a.Port);
        // The status port after 7Ch is 7Dh, whose bit 7 changes on each read; it has its own test.
        if (a.Port != 0x7C) {
            EXPECT_EQ(In(uint8_t(a.Port + 1)), 0x01) << std::hex << int(a.Port + 1);
        }
    }
}

TEST_F(NativeMapTest, Port7DFlipsBit7OnEveryRead) {
    io.Devices.DeviceSetStatus(0, StatusTxFull);
    // The device's status is 00h here, so bit 7 is the flip alone, and it flips before the answer
    // is given.
    EXPECT_EQ(In(0x7D), 0x80);
    EXPECT_EQ(In(0x7D), 0x00);
    EXPECT_EQ(In(0x7D), 0x80);
    io.Devices.DeviceTable[0].StatusValue = 0x80;
    io.Devices.DeviceTable[0].InputReadyMask = 0x7D;
    // On this fourth read the flip alone would give 00h, so the 80h comes from the device's
    // StatusValue.
    EXPECT_EQ(In(0x7D), 0x80);  // a status bit 7 of the device itself stays set
}

TEST_F(NativeMapTest, TimerPortsProgramTheTimers) {
    Out(0x92, 0x34);
    Out(0x93, 0x12);
    EXPECT_EQ(m.Timers.TsTimers[2].Interval, 0x1234);
    // The two halves of the interval are written separately: a new low byte keeps the high byte
    // 12h.
    Out(0x92, 0x56);
    EXPECT_EQ(m.Timers.TsTimers[2].Interval, 0x1256);

    const int stub2 = m.Timers.TsTimers[2].InterruptStub;
    Out(0x90, 0x81);
    const TsTimer& t2 = m.Timers.TsTimers[2];
    EXPECT_TRUE(t2.Enabled);
    EXPECT_FALSE(t2.OneShot);
    EXPECT_TRUE(t2.UseWindowTimer);
    EXPECT_FALSE(t2.IntervalInMicroseconds);
    EXPECT_TRUE(m.Ints.InterruptStubs[stub2].Enabled());
    EXPECT_EQ(m.Ints.InterruptStubs[stub2].AckMode(), 0);
    EXPECT_TRUE(host.WindowTimer(2).Running);
    EXPECT_EQ(host.WindowTimer(2).IntervalMs, 0x1256);

    // Bits 1 and 2 move the timer from the host's window timer to counting by the machine, in
    // microseconds.
    Out(0x90, 0x87);
    EXPECT_FALSE(t2.UseWindowTimer);
    EXPECT_TRUE(t2.IntervalInMicroseconds);
    EXPECT_TRUE(t2.Counting);
    EXPECT_TRUE(TsTimerExpiryAhead(m.Timers));
    // Bits 5 and 6 hold the acknowledge mode: E1h shifted right by 5 is 7, and its low two bits
    // give 3. In the same way 81h gives 0 and C1h gives 2.
    Out(0x90, 0xE1);
    EXPECT_EQ(m.Ints.InterruptStubs[stub2].AckMode(), 3);

    Out(0xB8, 0x87);  // timer 0 ignores bits 1 and 2
    EXPECT_TRUE(m.Timers.TsTimers[0].UseWindowTimer);
    EXPECT_FALSE(m.Timers.TsTimers[0].IntervalInMicroseconds);

    Out(0x91, 0xCF);
    EXPECT_EQ(m.Ints.InterruptStubs[stub2].Vector, 0xCF);
    EXPECT_EQ(In(0x91), 0xCF);
}

TEST_F(NativeMapTest, TimerStatusReportsAndAcknowledges) {
    Out(0x90, 0x81);  // timer 2 enabled, stub enabled, AckMode 0
    TsTimerExpired(m, 2);
    const int stub2 = m.Timers.TsTimers[2].InterruptStub;
    EXPECT_TRUE(Pending(stub2));
    // The same port takes the interval's low byte on output, but reads as the count of expiries.
    EXPECT_EQ(In(0x92), 1);  // FireCount
    // Reading the status acknowledges: the request is dropped and the next read gives 00h. The
    // pending check must come before it.
    EXPECT_EQ(In(0x90), 0x81);
    EXPECT_FALSE(Pending(stub2));
    EXPECT_EQ(In(0x90), 0x00);
    // With AckMode 2 the request stays until RETI.
    Out(0x90, 0xC1);
    TsTimerExpired(m, 2);
    EXPECT_EQ(In(0x90), 0x81);
    EXPECT_TRUE(Pending(stub2));
    // The read clears the timer's own flag even though the stub's request is kept.
    EXPECT_FALSE(m.Timers.TsTimers[2].Fired);
}

TEST_F(NativeMapTest, ATimerWithoutStubAnswersWithoutTouchingTheStubs) {
    m.Timers.TsTimers[3].InterruptStub = -1;
    Out(0x94, 0x81);
    Out(0x95, 0x12);
    EXPECT_EQ(In(0x95), 0x00);  // the unused-port value
    TsTimerExpired(m, 3);
    // The expiry is still reported, but without the 80h that a timer with a stub showed.
    EXPECT_EQ(In(0x94), 0x01);
    for (const InterruptStub& s : m.Ints.InterruptStubs) EXPECT_FALSE(s.Pending());
}

TEST_F(NativeMapTest, ScratchAndBankRegisters) {
    Out(0x9C, 0x12);
    // The byte is kept as the high half of an address, so 12h becomes 1200h.
    EXPECT_EQ(io.Native.PageRegister156, 0x1200u);
    EXPECT_EQ(In(0x9C), 0x12);
    Out(0x9E, 0x5A);
    EXPECT_EQ(In(0x9E), 0x5A);

    m.Mem.SetBankingMode(1);
    Out(0x9F, 0x13);  // LowerBank only
    EXPECT_EQ(m.Mem.LowerBank(), 3);
    EXPECT_EQ(m.Mem.BankingMode(), 1);
    Out(0xC0, 0x15);
    EXPECT_EQ(m.Mem.LowerBank(), 5);
    EXPECT_EQ(m.Mem.BankSelect(), 0x20);
    // Unlike 9Fh, which left mode 1 standing, C0h also sets the banking mode to 0. Only the low
    // digit of 15h reaches the bank number; bank 5 is bit 5, or 20h, in BankSelect.
    EXPECT_EQ(m.Mem.BankingMode(), 0);
    EXPECT_EQ(In(0xC0), 5);

    Out(0xC1, 0x80);
    EXPECT_EQ(m.Mem.CommonStartAddress(), 0x8000u);
    EXPECT_EQ(In(0xC1), 0x80);
    Out(0xEF, 0xF0);
    EXPECT_EQ(m.Mem.CommonEndAddress(), 0xF000u);
    EXPECT_EQ(m.Mem.CommonStartAddress(), 0x8000u);
    EXPECT_EQ(In(0xEF), 0xF0);
    // One entry each: the panel hears of the outputs, and the reads add nothing.
    EXPECT_EQ(view.CommonStarts, std::vector<int>{0x80});
    EXPECT_EQ(view.CommonEnds, std::vector<int>{0xF0});

    Out(0xEE, 0x27);
    EXPECT_EQ(m.Mem.UpperBank(), 7);
    for (uint8_t p = 0xEA; p <= 0xEE; ++p) EXPECT_EQ(In(p), 7);
    Out(0xEA, 0x01);
    // EAh reads the upper bank but does not set it, or this would be 1.
    EXPECT_EQ(m.Mem.UpperBank(), 7);
}

TEST_F(NativeMapTest, SelectorsVersionAndFixedAnswers) {
    Out(0xC2, 1);
    EXPECT_EQ(In(0xC2), 1);
    Out(0xC3, 4);
    EXPECT_EQ(In(0xC3), 4);
    // Choosing a map through the port marks the menu item just as a choice in the window does.
    EXPECT_EQ(view.MapItems, std::vector<int>{4});
    EXPECT_EQ(In(0xC4), io.Native.VersionMajor);
    EXPECT_EQ(In(0xC5), io.Native.VersionMinor);
    EXPECT_EQ(In(0xC6), io.Native.VersionRevision);
    EXPECT_EQ(In(0xA2), 0xFF);
    EXPECT_EQ(In(0x81), 0x00);
    EXPECT_EQ(In(0x8F), 0x00);
    io.Router.SelectPortValue(255);
    for (uint8_t p : {0x00, 0x1F, 0x60, 0x74, 0xC7, 0xCB, 0xFD, 0xFF}) EXPECT_EQ(In(p), 0xFF) << std::hex << int(p);
}

TEST_F(NativeMapTest, AbsentServicesAnswerAsUnusedPortsAndTheirOutputsGoNowhere) {
    // Drop zone, transfer files, floating-point unit and disk interface, none attached.
    auto isServicePort = [](int p) {
        return p == 0x80 || (p >= 0x82 && p <= 0x89) || (p >= 0xA0 && p <= 0xAF) ||
               (p >= 0xC8 && p <= 0xDF && p != 0xCB) || (p >= 0xF0 && p <= 0xFC);
    };
    // Two values are tried because a port with a fixed answer could match one of them by chance.
    for (const uint8_t unused : {uint8_t{0x00}, uint8_t{0xFF}}) {
        io.Router.SelectPortValue(unused);
        for (int p = 0; p < 256; ++p) {
            if (!isServicePort(p) || p == 0xA2) continue;  // A2h reads FFh
            EXPECT_EQ(In(uint8_t(p)), unused) << std::hex << p;
        }
    }
    // Every port reads the same after outputs to all of them (7Dh flips on each read).
    io.ClockSource = [] { return ClockDateTime{}; };
    auto readAll = [&] {
        std::vector<uint8_t> v;
        for (int p = 0; p < 256; ++p)
            if (p != 0x7D) v.push_back(In(uint8_t(p)));
        return v;
    };
    // The clock is held still for both passes, so passing time cannot cause a difference between
    // them.
    const std::vector<uint8_t> before = readAll();
    for (int p = 0; p < 256; ++p)
        if (isServicePort(p)) Out(uint8_t(p), 0xA5);
    EXPECT_EQ(readAll(), before);
}

// The disk interface's ports go to the disks whole, by port number (the disks decode
// them); the ports around them do not.
TEST_F(NativeMapTest, DiskInterfacePortsGoToTheDisksWhole) {
    FakeNdi ndi;
    io.Native.Ndi = &ndi;
    auto isDiskPort = [](int p) { return (p >= 0xC8 && p <= 0xCA) || (p >= 0xCC && p <= 0xDF) || (p >= 0xF0 && p <= 0xFC); };
    // The fake answers the bare port number when it has no entry. The XOR gives each port another
    // value, such as 6Dh for C8h, which can only come from this table.
    for (int p = 0; p < 256; ++p)
        if (isDiskPort(p)) ndi.Answers[uint8_t(p)] = uint8_t(p ^ 0xA5);
    for (int p = 0; p < 256; ++p) {
        if (!isDiskPort(p)) continue;
        EXPECT_EQ(In(uint8_t(p)), p ^ 0xA5) << std::hex << p;
        ndi.Calls.clear();
        Out(uint8_t(p), uint8_t(p + 1));
        char expected[32];
        std::snprintf(expected, sizeof expected, "NdiOut %02X %02X", p, (p + 1) & 0xFF);
        // Exactly one call, with the port number unchanged and a value that differs from it, so
        // swapped arguments would show.
        EXPECT_EQ(ndi.Calls, std::vector<std::string>{expected});
    }
    ndi.Calls.clear();
    for (const uint8_t p : {0xC7, 0xCB, 0xFD}) {
        // The fake does not record inputs. It would answer with the port number, so 00h is the
        // sign that it was not asked.
        EXPECT_EQ(In(p), 0x00) << std::hex << int(p);  // unused
        Out(p, 0x12);
    }
    EXPECT_TRUE(ndi.Calls.empty());
}

}  // namespace
}  // namespace navo::testing

// The D80IDE-compatible port map: every input and output port against a prepared machine,
// the waiting console input with its lamp, and the map's own edge cases.

#include <csignal>
#include <functional>
#include <map>

#include "core/host/end_signals.h"
#include "io_fixture.h"

namespace navo::testing {
namespace {

class D80IdeMapTest : public IoTest {
protected:
    D80IdeMapTest() : boards(m, io) {
        boards.Attach();
        io.Native.Ndi = &ndi;
        io.Native.Transfers = &transfers;
        m.AttachPanel(&view);
        io.ClockSource = [] { return ClockDateTime{2019, 12, 31, 23, 59, 58}; };
        for (int d : kConsoles) {
            TestConsole& c = consoles.try_emplace(d, io).first->second;
            c.DeviceNumber = d;
            io.Devices.ConsoleTypes[d] = ConsoleTTY;
            io.Devices.AttachConsole(d, ConsoleTTY, &c);
        }
    }
    uint8_t In(uint8_t port) { return boards.D80Ide.D80IdeIn(port); }
    void Out(uint8_t port, uint8_t value) { boards.D80Ide.D80IdeOut(port, value); }
    TestConsole& Console(int d) { return consoles.at(d); }

    static constexpr int kConsoles[] = {0, 1, 2, 3, 4, 6, 8, 14};
    IoBoards boards;
    FakeNdi ndi;
    FakeTransfers transfers;
    FakeFrontPanel view{m, host};
    std::map<int, TestConsole> consoles;  // the devices this map reaches, by number
};

// Every input port, twice: the unused ports must follow UnusedPortValue, the ports that
// read 00h must not.
TEST_F(D80IdeMapTest, EveryInputPort) {
    for (const uint8_t upv : {uint8_t(0x00), uint8_t(0xFF)}) {
        SCOPED_TRACE(upv);
        io.Router.SelectPortValue(upv);
        io.Wait.D80ideIOWaitEnabled = false;
        // Each console device has one byte waiting ('a' + device); the ready states of the
        // serial status ports differ.
        for (int d : kConsoles) {
            Console(d).Input.clear();
            Console(d).Offer(std::string(1, char('a' + d)));
            io.Devices.DeviceSetStatus(d, StatusTxEmpty);
        }
        io.Devices.DeviceSetStatus(1, StatusRxEmpty);  // device 1: output only
        io.Devices.DeviceSetStatus(2, StatusTxFull);   // device 2: input only
        io.Devices.DeviceSetStatus(4, StatusRxEmpty);  // device 4: neither
        io.Devices.DeviceSetStatus(4, StatusTxFull);
        // The disks answer the disk ports 10 to 17 (drive 3, track 1234h, sector 0105h,
        // DMA ABCDh, a seek error).
        ndi.D80IdeAnswers = {{10, 2}, {11, 0x34}, {12, 0x05}, {13, 4}, {14, 4}, {15, 0xCD}, {16, 0xAB}, {17, 0x01}};
        boards.D80Ide.D80IdeMMUValue = 0x5A;
        m.Mem.SetLowerBank(3);
        m.Mem.SetCommonAddresses(0xC0, 0xFA);
        io.Clock.ClockDays = 0x1234;
        boards.D80Ide.D80IdeClockSelect = 3;
        boards.D80Ide.D80IdeSpareWord = 0xBEEF;
        Out(27, 0x01);                // timer 0 with its stub enabled
        TsTimerExpired(m, 0);         // and fired
        io.Router.SystemIOmap = 4;
        m.InstructionSet = InstructionSet8080;

        const std::map<int, uint8_t> expected = {
            {0, 0xFF}, {1, 'a'}, {2, 0xFF}, {3, 'a' + 8}, {4, 0x00}, {5, 'a' + 14},
            {10, 2}, {11, 0x34}, {12, 0x05}, {13, 4}, {14, 4}, {15, 0xCD}, {16, 0xAB}, {17, 0x01},
            {20, 0x5A}, {21, 3}, {22, 0xC0}, {25, 3}, {26, 0x34}, {27, 0x81}, {28, 0x00}, {29, 0x00},
            {30, 0xEF}, {31, 0xBE},
            {40, 0x02}, {41, 'a' + 1}, {42, 0x01}, {43, 'a' + 2}, {44, 0x03}, {45, 'a' + 3}, {46, 0x00}, {47, 'a' + 4},
            {48, 0x03}, {49, 0x03}, {50, 0x03}, {51, 'a' + 6},
            {160, 0xD1}, {161, 0xD2}, {163, 0xD3},
            {194, 1}, {195, 4}, {196, io.Native.VersionMajor}, {197, io.Native.VersionMinor},
            {198, io.Native.VersionRevision},
        };
        for (int p = 0; p < 256; ++p) {
            const auto it = expected.find(p);
            EXPECT_EQ(In(uint8_t(p)), it != expected.end() ? it->second : upv) << "IN " << p;
        }
        EXPECT_EQ(In(27), 0x80) << "IN 27 acknowledged timer 0";
    }
}

// What the machine looks like to an output: everything an OUT of this map can change.
std::string Snapshot(Machine& m, IoSystem& io, IoBoards& b, FakeNdi& ndi, FakeTransfers& t,
                     std::map<int, TestConsole>& consoles) {
    std::string s;
    auto add = [&s](const std::string& name, int64_t v) { s += name + "=" + std::to_string(v) + " "; };
    add("mode", m.Mem.BankingMode());
    add("lower", m.Mem.LowerBank());
    add("select", m.Mem.BankSelect());
    add("common", m.Mem.CommonStartAddress());
    add("mmu", b.D80Ide.D80IdeMMUValue);
    add("clocksel", b.D80Ide.D80IdeClockSelect);
    add("bcd", io.Clock.ClockBCD);
    add("days", io.Clock.ClockDays);
    add("spare", b.D80Ide.D80IdeSpareWord);
    add("t0", m.Timers.TsTimers[0].Enabled);
    add("t0int", m.Timers.TsTimers[0].Interval);
    add("cpu", m.InstructionSet);
    add("map", io.Router.SystemIOmap);
    add("yields", static_cast<FakePlatform&>(m.Host).Yields);
    for (const std::string& c : ndi.Calls) s += c + " ";
    for (const std::string& c : t.Calls) s += c + " ";
    for (auto& [d, c] : consoles) s += "out" + std::to_string(d) + "=" + c.Output + " ";
    return s;
}

TEST_F(D80IdeMapTest, EveryOutputPort) {
    struct Row {
        int Port;
        uint8_t Value;
        std::function<void()> Check;
    };
    const std::vector<Row> rows = {
        {1, 'A', [&] { EXPECT_EQ(Console(0).Output, "A"); }},
        {3, 'P', [&] { EXPECT_EQ(Console(8).Output, "P"); }},
        {5, 'X', [&] { EXPECT_EQ(Console(14).Output, "X"); }},
        // The disk ports go to the disks, by port number.
        {10, 0x1F, [&] { EXPECT_EQ(ndi.Calls.back(), "D80DiskOut 0A 1F"); }},
        {11, 0x22, [&] { EXPECT_EQ(ndi.Calls.back(), "D80DiskOut 0B 22"); }},
        {12, 0x05, [&] { EXPECT_EQ(ndi.Calls.back(), "D80DiskOut 0C 05"); }},
        {13, 0x00, [&] { EXPECT_EQ(ndi.Calls.back(), "D80DiskOut 0D 00"); }},
        {13, 0x01, [&] { EXPECT_EQ(ndi.Calls.back(), "D80DiskOut 0D 01"); }},
        {14, 0x00, [&] { EXPECT_EQ(ndi.Calls.back(), "D80DiskOut 0E 00"); }},
        {15, 0x34, [&] { EXPECT_EQ(ndi.Calls.back(), "D80DiskOut 0F 34"); }},
        {16, 0x56, [&] { EXPECT_EQ(ndi.Calls.back(), "D80DiskOut 10 56"); }},
        {17, 0x01, [&] { EXPECT_EQ(ndi.Calls.back(), "D80DiskOut 11 01"); }},
        {20, 0x99, [&] {
             EXPECT_EQ(boards.D80Ide.D80IdeMMUValue, 0x99);
             EXPECT_EQ(m.Mem.BankingMode(), 0);
         }},
        {21, 0x13, [&] {
             EXPECT_EQ(m.Mem.LowerBank(), 3);
             EXPECT_EQ(m.Mem.BankSelect(), 0x08);
             EXPECT_EQ(m.Mem.BankingMode(), 0);
         }},
        {22, 0xA0, [&] {
             EXPECT_EQ(m.Mem.CommonStartAddress(), 0xA000u);
             EXPECT_EQ(view.CommonStarts.back(), 0xA0);
         }},
        {25, 0x00, [&] {
             EXPECT_EQ(boards.D80Ide.D80IdeClockSelect, 0);
             EXPECT_EQ(io.Clock.ClockDays, 15340);  // latched: 31 December 2019
         }},
        {25, 0xFF, [&] { EXPECT_FALSE(io.Clock.ClockBCD); }},
        {27, 0x01, [&] {
             const TsTimer& t = m.Timers.TsTimers[0];
             EXPECT_TRUE(t.Enabled);
             EXPECT_EQ(t.Interval, 10);
             EXPECT_TRUE(t.UseWindowTimer);
             EXPECT_FALSE(t.OneShot);
             EXPECT_TRUE(m.Ints.InterruptStubs[t.InterruptStub].Enabled());
             EXPECT_EQ(m.Ints.InterruptStubs[t.InterruptStub].AckMode(), AckDuringReti);
             EXPECT_TRUE(host.WindowTimer(0).Running);
         }},
        {27, 0x00, [&] {
             EXPECT_FALSE(m.Timers.TsTimers[0].Enabled);
             EXPECT_FALSE(m.Ints.InterruptStubs[m.Timers.TsTimers[0].InterruptStub].Enabled());
         }},
        {28, 0x00, [&] { EXPECT_GE(host.Yields, 1); }},
        {30, 0xEF, [&] { EXPECT_EQ(boards.D80Ide.D80IdeSpareWord, 0xEFu); }},
        {31, 0xBE, [&] { EXPECT_EQ(boards.D80Ide.D80IdeSpareWord, 0xBEEFu); }},
        {41, '1', [&] { EXPECT_EQ(Console(1).Output, "1"); }},
        {43, '2', [&] { EXPECT_EQ(Console(2).Output, "2"); }},
        {45, '3', [&] { EXPECT_EQ(Console(3).Output, "3"); }},
        {47, '4', [&] { EXPECT_EQ(Console(4).Output, "4"); }},
        {51, '6', [&] { EXPECT_EQ(Console(6).Output, "6"); }},
        {161, 7, [&] { EXPECT_EQ(transfers.Calls.back(), "RewindDownloadFile 7"); }},
        {162, 8, [&] { EXPECT_EQ(transfers.Calls.back(), "WriteUploadByte 8"); }},
        {163, 9, [&] { EXPECT_EQ(transfers.Calls.back(), "RewindUploadFile 9"); }},
        {194, 1, [&] {
             EXPECT_EQ(m.InstructionSet, InstructionSet8080);
             EXPECT_EQ(view.Cpus.back(), 1);
         }},
        {195, 3, [&] {
             EXPECT_EQ(io.Router.SystemIOmap, 3);
             EXPECT_EQ(view.MapItems.back(), 3);
         }},
    };
    m.Mem.SetBankingMode(1);
    std::map<int, int> rowOf;
    for (std::size_t i = 0; i < rows.size(); ++i) rowOf.emplace(rows[i].Port, int(i));

    for (int p = 0; p < 256; ++p) {
        if (rowOf.count(p) == 0) {
            // Every other port changes nothing, whatever the byte.
            const std::string before = Snapshot(m, io, boards, ndi, transfers, consoles);
            Out(uint8_t(p), 0x00);
            Out(uint8_t(p), 0xFF);
            EXPECT_EQ(Snapshot(m, io, boards, ndi, transfers, consoles), before) << "OUT " << p;
            continue;
        }
        for (const Row& r : rows) {
            if (r.Port != p) continue;
            SCOPED_TRACE("OUT " + std::to_string(p) + " value " + std::to_string(r.Value));
            Out(uint8_t(p), r.Value);
            r.Check();
        }
    }
}

TEST_F(D80IdeMapTest, ClockSelectLatchesInvertsAndSelects) {
    const struct {
        uint8_t Select, Bcd, Binary;
    } fields[] = {{0, 0x58, 0x3A}, {1, 0x59, 0x3B}, {2, 0x23, 0x17}, {3, 0xEC, 0xEC},
                  {4, 0x3B, 0x3B}, {5, 0x31, 0x1F}, {6, 0x12, 0x0C}, {7, 0x19, 0x13}};
    Out(25, 0);  // latch 31 December 2019 23:59:58 (day 15340), in BCD
    for (const auto& f : fields) {
        Out(25, f.Select);
        EXPECT_EQ(In(26), f.Bcd) << int(f.Select);
    }
    Out(25, 0xFF);  // BCD off, no new latch, no field selected
    EXPECT_FALSE(io.Clock.ClockBCD);
    EXPECT_EQ(In(26), 0x00);
    Out(25, 2);
    EXPECT_EQ(In(26), 0x23) << "the fields keep the last latch's form";
    Out(25, 0);
    for (const auto& f : fields) {
        Out(25, f.Select);
        EXPECT_EQ(In(26), f.Binary) << int(f.Select);
    }
    io.ClockSource = [] { return ClockDateTime{2000, 1, 1, 0, 0, 0}; };
    Out(25, 0);
    Out(25, 4);
    EXPECT_EQ(In(26), 8036 >> 8);
}

TEST_F(D80IdeMapTest, Timer0StatusAcknowledgesWithoutDroppingItsRequest) {
    Out(27, 0x01);
    const int stub = m.Timers.TsTimers[0].InterruptStub;
    TsTimerExpired(m, 0);
    EXPECT_TRUE(Pending(stub));
    EXPECT_EQ(In(27), 0x81);
    EXPECT_TRUE(Pending(stub)) << "AckMode 2 keeps the request until RETI";
    EXPECT_EQ(In(27), 0x80);
    m.Timers.TsTimers[0].InterruptStub = -1;  // no stub: never enabled
    EXPECT_EQ(In(27), 0x00);
}

TEST_F(D80IdeMapTest, WaitingConsoleInputEndsWithAKey) {
    int yields = 0;
    host.OnYield = [&] {
        if (++yields == 3) Console(0).Offer("K");
    };
    EXPECT_EQ(In(1), 'K');
    EXPECT_EQ(yields, 3);
    EXPECT_EQ(view.WaitLights, (std::vector<bool>{true, false}));
    EXPECT_FALSE(io.Wait.InputWaitActive);
}

// An end signal ends the wait before the host has acted on it (it stays noted: the last row).
TEST_F(D80IdeMapTest, WaitingInputEndsOnCancelOptionOffResetQuitAndAnEndSignal) {
    const EndSignals ends;
    const std::vector<std::pair<const char*, std::function<void()>>> enders = {
        {"cancel", [&] { io.Wait.SetInputWaitLight(false); }},
        {"option off", [&] { io.Wait.SetIOWaitEnabled(false); }},
        {"reset", [&] { io.Wait.ClearInputWait(); }},
        {"quit", [&] { m.Run.QuitRequested = true; }},
        {"end signal", [] { ::raise(SIGTERM); }},
    };
    for (const auto& [name, end] : enders) {
        SCOPED_TRACE(name);
        io.Wait.D80ideIOWaitEnabled = true;
        m.Run.QuitRequested = false;
        Console(8).Last = 0x42;  // what the printer gives with nothing typed
        int yields = 0;
        host.OnYield = [&] {
            EXPECT_TRUE(io.Wait.InputWaitActive);
            EXPECT_EQ(io.Wait.WaitingDevice(), 8);
            if (++yields == 2) end();
            if (yields == 10) m.Run.QuitRequested = true;  // a wait that missed its end
        };
        view.WaitLights.clear();
        EXPECT_EQ(In(3), 0x42);
        EXPECT_EQ(yields, 2);
        EXPECT_EQ(view.WaitLights.front(), true);
        EXPECT_EQ(view.WaitLights.back(), false);
        EXPECT_EQ(io.Wait.WaitingDevice(), -1);
    }
}

TEST_F(D80IdeMapTest, WithTheOptionOffInputReturnsAtOnce) {
    io.Wait.D80ideIOWaitEnabled = false;
    Console(14).Last = 0x1A;
    EXPECT_EQ(In(5), 0x1A);
    EXPECT_EQ(host.Yields, 0);
    EXPECT_TRUE(view.WaitLights.empty());
}

// A headless host that knows no key can come ends the wait as a cancel would.
TEST_F(D80IdeMapTest, AWaitNothingCanServeEnds) {
    struct Never : InputArrival {
        bool InputCanArrive(int device) override {
            Asked.push_back(device);
            return false;
        }
        std::vector<int> Asked;
    } never;
    io.Wait.Arrival = &never;
    Console(0).Last = 'z';
    EXPECT_EQ(In(1), 'z');
    EXPECT_EQ(never.Asked, std::vector<int>{0});
    EXPECT_FALSE(io.Wait.InputWaitActive);
}

// Each turn of a wait yields first and only then looks for the byte, and the byte goes
// before the cancel: a byte that is already there still costs one yield with the lamp lit,
// and a byte that comes in a yield is taken though the same yield cancelled the wait or the
// host has said no byte can come. The console's IN 1 and the TUART's parallel input wait
// alike.
TEST_F(D80IdeMapTest, AWaitYieldsBeforeItLooksAndTakesTheByteBeforeTheCancel) {
    struct Never : InputArrival {
        bool InputCanArrive(int) override { return false; }
    } never;
    TestConsole parallel(io);  // channel A's parallel device, 9
    parallel.DeviceNumber = 9;
    io.Devices.ConsoleTypes[9] = ConsoleTTY;
    io.Devices.AttachConsole(9, ConsoleTTY, &parallel);
    struct Port {
        const char* Name;
        TestConsole& Device;
        std::function<uint8_t()> In;
    };
    const Port ports[] = {
        {"console IN 1", Console(0), [&] { return In(1); }},
        {"TUART parallel A", parallel, [&] { return boards.RealHard.RealHardIn(36); }},
    };
    struct Turn {
        const char* What;
        bool ByteBefore;     // a byte waits before the IN
        bool NeverArrives;   // the host says no byte can come
        bool CancelInYield;  // the first yield cancels the wait
    };
    const Turn turns[] = {
        {"a byte already there", true, false, false},
        {"the yield brings the byte and cancels", false, false, true},
        {"the yield brings the byte though none can come", false, true, false},
    };
    for (const Port& port : ports) {
        for (const Turn& turn : turns) {
            SCOPED_TRACE(std::string(port.Name) + ": " + turn.What);
            port.Device.Input.clear();
            port.Device.Last = 0x00;  // what the device gives with nothing typed
            io.Wait.Arrival = turn.NeverArrives ? &never : nullptr;
            if (turn.ByteBefore) port.Device.Offer("B");
            std::vector<bool> lampInYield;
            host.OnYield = [&] {
                lampInYield.push_back(io.Wait.InputWaitActive);
                if (!turn.ByteBefore) port.Device.Offer("B");
                if (turn.CancelInYield) io.Wait.SetInputWaitLight(false);
            };
            view.WaitLights.clear();
            EXPECT_EQ(port.In(), 'B');
            EXPECT_EQ(lampInYield, std::vector<bool>{true});
            ASSERT_FALSE(view.WaitLights.empty());
            EXPECT_EQ(view.WaitLights.back(), false);
            EXPECT_EQ(io.Wait.WaitingDevice(), -1);
        }
    }
    io.Wait.Arrival = nullptr;
}

TEST_F(D80IdeMapTest, AbsentDiskAndTransferServicesAnswerUnused) {
    io.Native.Ndi = nullptr;
    io.Native.Transfers = nullptr;
    io.Router.SelectPortValue(0xFF);
    for (uint8_t p : {10, 13, 15, 17, 160, 161, 163}) EXPECT_EQ(In(p), 0xFF) << int(p);
    Out(13, 0);
    Out(162, 1);
}

}  // namespace
}  // namespace navo::testing

// Machine initialisation as the assembled machine runs it, seen from the bus, and the bus's
// part of reset: the state after InitMachine and ResetBus, the set-up of the device
// windows per console type, and ClearMemory. The disks' part is in tests/system/.

#include "iobus/bus_reset.h"

#include "system_fixture.h"

namespace navo::testing {
namespace {

// The program's machine with fakes in place of its consoles, panel and maps.
class MachineInitTest : public SystemTest {
protected:
    // Connects the fakes before any test body runs, since InitMachine and ResetBus reach consoles,
    // panel and maps through these pointers. One recorder serves both maps, so their calls land in
    // a single list whose order can be checked.
    MachineInitTest() : factory(io) {
        io.Devices.ConsoleWindows = &factory;
        m.AttachPanel(&view);
        io.Router.RealHard = &boards;
        io.Router.D80Ide = &boards;
    }
    TestConsoleFactory factory;
    FakeFrontPanel view{m, host};
    RecordingMap boards;
};

// Every value checked afterwards is first moved away from its initial state, so that a step left
// out of InitMachine shows up as a failure.
TEST_F(MachineInitTest, InitMachineLeavesAStoppedMachineAtZero) {
    m.Cpu.RegPC = 0x1234;
    m.Cpu.RegB = 7;
    m.TStatesPer1us = 10;
    m.Mem.At(0x4000, 3) = 0x55;
    m.Mem.SetMemoryAttribute(3, 0x4000, 1);
    m.Run.Running = true;
    m.Run.SingleStep = true;
    m.Run.DebugChecks = true;
    m.Run.TraceOn = true;
    m.Run.FastMode = false;
    m.Run.StepCount = 9;
    m.Run.DisableIRQ = true;
    m.Timers.TsTimers[3].Interval = 50;
    // A timer that counts T-states puts an expiry ahead of the run loop; after initialisation none
    // may remain.
    SetTsTimer(m, 3, true, false, true, std::nullopt, false, true);  // counting T-states
    m.Run.WDTicking = true;
    // Puts an entry in the trace queue, so that the count of zero below proves it was emptied.
    QueueAdvance(m.Trace.TraceQueue);
    // Sends port 5 to port 9 of another map; afterwards each port must lead to itself in the
    // system map again.
    io.Router.InPortRemap[5] = {9, 252};
    m.Timers.TsTimers[4].Enabled = true;
    io.Wait.InputWaitActive = true;

    sys.InitMachine();

    EXPECT_EQ(host.StatusText(), "Stopped @ 0/0000");
    EXPECT_EQ(m.Run.Button, RunButton::Run);
    EXPECT_EQ(m.Run.StepCount, 1);
    EXPECT_EQ(host.Refreshes, 1);
    EXPECT_FALSE(m.Run.Running);
    EXPECT_FALSE(m.Run.SingleStep);
    EXPECT_FALSE(m.Run.DebugChecks);
    EXPECT_FALSE(m.Run.TraceOn);
    EXPECT_FALSE(m.Run.DisableIRQ);
    EXPECT_TRUE(m.Run.FastMode);
    EXPECT_FALSE(TsTimerExpiryAhead(m.Timers));
    EXPECT_FALSE(m.Run.WDTicking);
    EXPECT_EQ(m.TStatesPer1us, 4);
    // Follows from the line above: 4 T-states per microsecond times 1000. The two must change
    // together.
    EXPECT_EQ(m.TStatesPer1ms, 4000);

    EXPECT_EQ(m.Cpu.RegPC, 0);
    EXPECT_EQ(m.Cpu.RegSP, 0xFFFF);
    EXPECT_EQ(m.Cpu.RegA, 0xFF);
    EXPECT_EQ(m.Cpu.RegF, 0xFF);
    EXPECT_EQ(m.Cpu.RegB, 0);
    EXPECT_EQ(m.Cpu.InterruptMode, 0);
    EXPECT_EQ(m.Ints.IFF1, 0);

    EXPECT_EQ(m.Mem.At(0x4000, 3), 0);
    EXPECT_TRUE(m.Mem.IsPageWritable(3, 0x4000));
    EXPECT_EQ(QueueCount(m.Trace.TraceQueue), 0u);
    EXPECT_EQ(io.Router.InPortRemap[5].Port, 5);
    EXPECT_EQ(io.Router.InPortRemap[5].Map, IOMapSystem);
    EXPECT_FALSE(m.Timers.TsTimers[4].Enabled);
    EXPECT_EQ(m.Timers.TsTimers[0].Interval, 20);
    EXPECT_EQ(m.Timers.TsTimers[4].Interval, 1000);
    EXPECT_TRUE(m.Timers.TsTimers[4].UseWindowTimer);

    // The neighbours were reset and read their settings, in order.
    const std::vector<std::string> boardCalls = {"LoadTUARTInterrupts", "LoadTUARTSettings", "ResetMIOBoard",
                                                 "ResetPIOBoards", "ResetTUART"};
    // The whole list is compared, so an extra, missing or reordered call fails as well.
    EXPECT_EQ(boards.Calls, boardCalls);
    EXPECT_FALSE(io.Wait.InputWaitActive);
}

// The settings must be in the store before InitMachine, which reads them as it runs. Their texts
// are decimal: "128" becomes 80h.
TEST_F(MachineInitTest, InitMachineReadsTheStoredWiring) {
    host.WriteSetting("IO", "WaitIORead", "2");
    host.WriteSetting("InterruptAssignments", "ConsoleRxInterrupt0", "50");
    host.WriteSetting("Console0", "StatusValue", "128");
    sys.InitMachine();
    EXPECT_EQ(io.Router.WaitIORead, 2);
    EXPECT_EQ(io.Devices.DeviceTable[0].RxStub, 50);
    EXPECT_EQ(io.Devices.DeviceTable[0].StatusValue, 0x80);
}

// Sets the counterpart of InitMachine: a reset must leave memory contents, page protection, the
// step count and the system map choice alone, while processor, banking, DMA and interrupts start
// afresh.
TEST_F(MachineInitTest, ResetKeepsMemoryAndProtectionAndResetsTheRest) {
    m.Mem.At(0x0100, 0) = 0xC3;
    m.Mem.SetMemoryAttribute(0, 0x0100, 1);
    m.Cpu.RegPC = 0x0200;
    m.Cpu.RegSP = 0x8000;
    m.Mem.SetBankingMode(1);
    m.Mem.SetBankSelect(0x08);
    m.Mem.SetLowerBank(4);
    m.Mem.SetUpperBank(5);
    // A page number, the high byte of the address: A0h means A000h. Reset keeps it and passes it
    // on to the panel, which must hear of it exactly once.
    m.Mem.CommonStart = 0xA0;
    io.Native.PageRegister156 = 0x1200;
    io.Native.ByteRegister158 = 0x33;
    io.DMA = {.DMAMode = 2, .DMADone = 0, .DMAFill = 9, .DMASourceBank = 1, .DMADestinationBank = 2,
              .DMASource = 5, .DMADestination = 6, .DMACount = 7};
    io.Clock.ClockBCD = false;
    m.Run.StepCount = 5;
    // The stub is enabled and then requested, so that the reset has both the request and the
    // enabling to drop.
    m.Ints.SetEnabled(20, true);
    SetInterruptRequest(m.Ints, 20, true);
    io.Router.SystemIOmap = 3;
    m.Timers.TsTimers[9].Interval = 50;
    SetTsTimer(m, 9, true, true, true, std::nullopt, false, true);  // counting T-states
    // Guards the last check of this test: without an expiry ahead at this point, finding none
    // after the reset would prove nothing.
    ASSERT_TRUE(TsTimerExpiryAhead(m.Timers));

    ResetBus(m, io);

    EXPECT_EQ(m.Mem.At(0x0100, 0), 0xC3);
    EXPECT_FALSE(m.Mem.IsPageWritable(0, 0x0100));
    EXPECT_EQ(m.Cpu.RegPC, 0);
    EXPECT_EQ(m.Cpu.RegSP, 0xFFFF);
    EXPECT_EQ(m.Cpu.RegA, 0xFF);
    EXPECT_EQ(m.Cpu.RegF, 0xFF);
    EXPECT_EQ(m.Mem.BankingMode(), 0);
    EXPECT_EQ(m.Mem.LowerBank(), 0);
    EXPECT_EQ(m.Mem.UpperBank(), 0);
    EXPECT_EQ(m.Mem.BankSelect(), 1);
    EXPECT_EQ(m.Mem.BankMaskTable(), BankedMemory::kResetBankMaskTable);
    EXPECT_EQ(m.Mem.CommonStartAddress(), 0xA000u);
    EXPECT_EQ(view.CommonStarts, std::vector<int>{0xA0});
    EXPECT_EQ(view.CommonEnds, std::vector<int>{0xFF});
    EXPECT_EQ(io.Native.PageRegister156, 0u);
    EXPECT_EQ(io.Native.ByteRegister158, 0x33);  // never reset
    EXPECT_EQ(io.DMA.DMAMode, 2);         // the mode is kept
    EXPECT_EQ(io.DMA.DMADone, 1);
    EXPECT_EQ(io.DMA.DMASourceBank, 255);
    EXPECT_EQ(io.DMA.DMADestinationBank, 255);
    // Source, destination, count and fill held 5, 6, 7 and 9, so one sum, 27 before the reset,
    // covers all four.
    EXPECT_EQ(io.DMA.DMASource + io.DMA.DMADestination + io.DMA.DMACount + io.DMA.DMAFill, 0u);
    EXPECT_TRUE(io.Clock.ClockBCD);
    EXPECT_FALSE(Pending(20));
    EXPECT_FALSE(m.Ints.InterruptStubs[20].Enabled());
    // InitMachine sets this to 1, but a plain reset must not touch it.
    EXPECT_EQ(m.Run.StepCount, 5);
    EXPECT_EQ(io.Router.SystemIOmap, 3);
    // No timer counts: the run loop waits for no expiry.
    EXPECT_TRUE(m.Timers.TsTimers[9].UseWindowTimer);
    EXPECT_FALSE(TsTimerExpiryAhead(m.Timers));
}

TEST_F(MachineInitTest, ConsoleSetUpPerType) {
    // Twelve devices in order. Serial port, spooler and network port each appear twice, once with
    // the host line closed (3, 5, 6) and once with it open (9, 8, 7). The final 42 is no known
    // type and must behave like the generic device.
    io.Devices.ConsoleTypes = {ConsoleGeneric, ConsoleTTY,     ConsoleCRT,     ConsoleComPort, ConsolePrinter, ConsoleSpooler,
                       ConsoleNetPort, ConsoleNetPort, ConsoleSpooler, ConsoleComPort, ConsoleGeneric, 42};
    // Pre-existing windows whose host lines are open.
    for (int d : {7, 8, 9}) {
        // Asking the factory for the window creates it ahead of the reset, so its line can already
        // be open when the reset derives the transmitter state from it.
        factory.ConsoleWindow(io.Devices.ConsoleTypes[d], d);
        factory.Window(io.Devices.ConsoleTypes[d], d)->LineOpen = true;
    }
    // Both requests are raised on the generic device, so finding neither afterwards shows that the
    // reset dropped them.
    io.Devices.DeviceSetStatus(0, StatusRxFull);
    io.Devices.DeviceSetStatus(0, StatusTxEmpty);
    ResetBus(m, io);

    // First the receiver, then the transmitter: (false, true) means nothing to read and free to
    // send.
    auto ready = [&](int d) { return std::pair{io.Devices.DeviceIsInputReady(d), io.Devices.DeviceIsOutputReady(d)}; };
    using R = std::pair<bool, bool>;
    EXPECT_EQ(ready(0), R(false, false));  // generic: both requests dropped
    EXPECT_EQ(ready(1), R(false, true));   // TTY and CRT: transmitter empty, receiver empty
    EXPECT_EQ(ready(2), R(false, true));
    EXPECT_EQ(ready(3), R(false, false));  // serial port, spooler, network: transmitter by host line
    EXPECT_EQ(ready(5), R(false, false));
    EXPECT_EQ(ready(6), R(false, false));
    EXPECT_EQ(ready(7), R(false, true));
    EXPECT_EQ(ready(8), R(false, true));
    EXPECT_EQ(ready(9), R(false, true));
    EXPECT_EQ(ready(11), R(false, false));

    for (int d = 1; d <= 9; ++d) {
        TestConsole* w = factory.Window(io.Devices.ConsoleTypes[d], d);
        // Stops the test here on a null window, because the next lines dereference it.
        ASSERT_NE(w, nullptr) << d;
        EXPECT_EQ(w->DeviceNumber, d);
        // One showing holds for the windows made beforehand too: creating a window does not show
        // it, the reset does.
        EXPECT_EQ(w->Shows, 1) << d;
        EXPECT_EQ(io.Devices.ConsoleWindowOf(d), w);
    }
    EXPECT_EQ(factory.Window(ConsolePrinter, 4)->OnLineCalls, std::vector<bool>{true});
    EXPECT_EQ(io.Devices.ConsoleWindowOf(0), nullptr);
    EXPECT_EQ(io.Devices.ConsoleWindowOf(11), nullptr);

    // A second reset reuses the windows.
    TestConsole* crt = factory.Window(ConsoleCRT, 2);
    // Input offered before the second reset must not leave the device ready to read afterwards.
    crt->Offer("x");
    ResetBus(m, io);
    EXPECT_EQ(factory.Window(ConsoleCRT, 2), crt);
    EXPECT_EQ(crt->Shows, 2);
    EXPECT_EQ(ready(2), R(false, true));
}

// A console type whose window cannot be had must not stop the reset; the device then answers
// without a window, with 1Ah as data and 0 as status.
TEST_F(MachineInitTest, AKindWithoutWindowsIsSetUpAsTheGenericDevice) {
    factory.Missing = {ConsoleCRT};
    io.Devices.ConsoleTypes[4] = ConsoleCRT;
    // Raised so that the reset has something to drop; otherwise the output check below would pass
    // by itself.
    io.Devices.DeviceSetStatus(4, StatusTxEmpty);
    ResetBus(m, io);
    EXPECT_EQ(io.Devices.ConsoleWindowOf(4), nullptr);
    EXPECT_FALSE(io.Devices.DeviceIsOutputReady(4));
    EXPECT_EQ(io.Devices.DeviceReadRegister(4, DeviceData), 0x1A);
    // A null factory is a valid state for the reset, with the same result as a factory that lacks
    // the type.
    io.Devices.ConsoleWindows = nullptr;  // no factory at all
    io.Devices.ConsoleTypes[5] = ConsoleTTY;
    ResetBus(m, io);
    EXPECT_EQ(io.Devices.DeviceReadRegister(5, DeviceStatusControl), 0x00);
}

// The last byte of each of the 16 banks is marked, which would catch a clear that stops one byte
// short or skips a bank.
TEST_F(MachineInitTest, ClearMemoryZerosEveryBankAndUnprotectsEveryPage) {
    for (int bank = 0; bank < 16; ++bank) {
        m.Mem.At(0xFFFF, bank) = 1;
        m.Mem.SetMemoryAttribute(bank, 0x8000, 1);
    }
    m.LoadedLowAddress = 0x100;
    m.LoadedHighAddress = 0x2FF;
    ClearMemory(m);
    for (int bank = 0; bank < 16; ++bank) {
        EXPECT_EQ(m.Mem.At(0xFFFF, bank), 0);
        EXPECT_TRUE(m.Mem.IsPageWritable(bank, 0x8000));
    }
    // The range of the last memory image load becomes the whole address space.
    EXPECT_EQ(m.LoadedLowAddress, 0);
    EXPECT_EQ(m.LoadedHighAddress, 0xFFFF);
}

// A panel binding and a remap are two separate tables for the same port; both have to go, or port
// 9 would stay diverted after the window closes.
TEST_F(MachineInitTest, ResetHandIOClosesThePanelWindowAndClearsTheBindings) {
    FakePanels panels;
    io.Router.Panels = &panels;
    m.Run.HandIOShown = true;
    io.Router.OutPortPanels[9] = {2, false, true};
    io.Router.OutPortRemap[9] = {1, IOMapOnes};
    ResetHandIO(m, io);
    EXPECT_EQ(panels.Calls, std::vector<std::string>{"Close"});
    EXPECT_FALSE(m.Run.HandIOShown);
    EXPECT_EQ(io.Router.OutPortPanels[9].Panel, kNoPanel);
    EXPECT_EQ(io.Router.OutPortRemap[9].Map, IOMapSystem);
}

}  // namespace
}  // namespace navo::testing

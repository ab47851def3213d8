/*
 * Brings the machine and its I/O to a known state, at start-up and on a bus reset. LoadBusSettings
 * stops the run flags and reads the settings, ResetBus resets the processor, banking, DMA,
 * interrupts, consoles and boards, and FinishInit clears memory and shows the stopped front panel.
 * The console set-up goes by the types in ConsoleTypes, so these must be in place before ResetBus
 * runs.
 */
#include "iobus/bus_reset.h"

#include "core/cpu_reset.h"
#include "core/core_texts.h"
#include "core/stop_status.h"
#include "core/timers.h"

namespace navo {

namespace {

bool IsDevice(int device) { return device >= 0 && device < kDeviceCount; }

// Finds or makes the window of `type` for the device and records it; null when that kind
// of window cannot be made, and the device is then set up as the generic device.
ConsoleDevice* SetUpWindow(Machine& m, IoSystem& io, int device, int32_t type) {
    // With no window provider the result is null, handled just like a window that could not be
    // made.
    ConsoleDevice* window = io.Devices.ConsoleWindows != nullptr ? io.Devices.ConsoleWindows->ConsoleWindow(type, device) : nullptr;
    // The type is recorded even when the window is null, and before the status calls below, which
    // address the device by number.
    io.Devices.AttachConsole(device, type, window);
    if (window == nullptr) {
        io.Devices.DeviceSetStatus(device, StatusTxFull);
        io.Devices.DeviceSetStatus(device, StatusRxEmpty);
    }
    return window;
}

bool IsType(const IoSystem& io, int device, int32_t type) {
    // The range test must come first, because device is used as an index right after it.
    return IsDevice(device) && io.Devices.ConsoleTypes[device] == type;
}

// Terminals: transmitter empty, receiver empty, then shown.
void InitTerminalKind(Machine& m, IoSystem& io, int device, int32_t type) {
    if (!IsType(io, device, type)) return;
    ConsoleDevice* w = SetUpWindow(m, io, device, type);
    if (w == nullptr) return;
    w->SetStatus(StatusTxEmpty);
    w->SetStatus(StatusRxEmpty);
    w->Show();
}

// Windows with a host line: shown, transmitter empty when the line is open, else full.
ConsoleDevice* InitHostLineKind(Machine& m, IoSystem& io, int device, int32_t type) {
    if (!IsType(io, device, type)) return nullptr;
    ConsoleDevice* w = SetUpWindow(m, io, device, type);
    if (w == nullptr) return nullptr;
    w->Show();
    // This status is the only one set here; a caller that also needs a receiver state sets it on
    // the returned window.
    w->SetStatus(w->HostLineOpen() ? StatusTxEmpty : StatusTxFull);
    return w;
}

}  // namespace

void InitConsoleCRT(Machine& m, IoSystem& io, int device) { InitTerminalKind(m, io, device, ConsoleCRT); }

void InitConsoleTerminal(Machine& m, IoSystem& io, int device) { InitTerminalKind(m, io, device, ConsoleTTY); }

// Sets no transmitter or receiver status itself, unlike the terminal kinds; the window is shown
// and then put on line.
void InitConsolePrinter(Machine& m, IoSystem& io, int device) {
    if (!IsType(io, device, ConsolePrinter)) return;
    ConsoleDevice* w = SetUpWindow(m, io, device, ConsolePrinter);
    if (w == nullptr) return;
    w->Show();
    w->SetOnLine(true);
}

void InitConsoleNetPort(Machine& m, IoSystem& io, int device) {
    // Null comes back both for a device of another type and for a missing window, so the receiver
    // status is touched only on a real net port window.
    if (ConsoleDevice* w = InitHostLineKind(m, io, device, ConsoleNetPort)) w->SetStatus(StatusRxEmpty);
}

void InitConsoleSpooler(Machine& m, IoSystem& io, int device) { InitHostLineKind(m, io, device, ConsoleSpooler); }

void InitConsoleComPort(Machine& m, IoSystem& io, int device) { InitHostLineKind(m, io, device, ConsoleComPort); }

void InitConsoleGeneric(Machine& m, IoSystem& io, int device) {
    if (!IsType(io, device, ConsoleGeneric)) return;
    // This kind has no window by design, so null is attached and the status goes to the device
    // itself.
    io.Devices.AttachConsole(device, ConsoleGeneric, nullptr);
    io.Devices.DeviceSetStatus(device, StatusTxFull);
    io.Devices.DeviceSetStatus(device, StatusRxEmpty);
}

// Every initialiser is tried on every device, and its own type test makes it return at once where
// it does not fit. A new console type needs its call added here, or its devices are left
// untouched.
void InitAllConsoles(Machine& m, IoSystem& io) {
    for (int d = 0; d < kDeviceCount; ++d) {
        InitConsoleCRT(m, io, d);
        InitConsoleTerminal(m, io, d);
        InitConsolePrinter(m, io, d);
        InitConsoleNetPort(m, io, d);
        InitConsoleSpooler(m, io, d);
        InitConsoleComPort(m, io, d);
        InitConsoleGeneric(m, io, d);
    }
}

void ResetHandIO(Machine& m, IoSystem& io) {
    if (io.Router.Panels != nullptr) io.Router.Panels->ClosePanelWindow();
    m.Run.HandIOShown = false;
    io.Router.ResetIORemapTables();
    io.Router.ClearPanelPortTables();
}

void ClearD80IdeInputWait(IoSystem& io) { io.Wait.ClearInputWait(); }

void ResetMIOBoard(IoSystem& io) {
    if (io.Router.RealHard != nullptr) io.Router.RealHard->ResetMIOBoard();
}

void ResetPIOBoards(IoSystem& io) {
    if (io.Router.RealHard != nullptr) io.Router.RealHard->ResetPIOBoards();
}

void ResetTUARTAndBankMask(Machine& m, IoSystem& io) {
    if (io.Router.RealHard != nullptr) io.Router.RealHard->ResetTUART();
    // The bank select and mask are set even when no board map is attached.
    m.Mem.SetBankSelect(1);
    m.Mem.SetBankMaskTable(BankedMemory::kResetBankMaskTable);
}

void ClearMemory(Machine& m) {
    m.Mem.Clear();
    // The loaded range becomes the full 64 KB, 0 to 0xFFFF, not an empty one.
    m.LoadedLowAddress = 0;
    m.LoadedHighAddress = 0xFFFF;
}

void ResetBus(Machine& m, IoSystem& io) {
    ClearRegisters(m.Cpu);
    ResetCPU(m);
    io.Native.PageRegister156 = 0;
    io.Native.PageRegister157 = 0;

    BankedMemory& mem = m.Mem;
    mem.SetLowerBank(0);
    mem.SetUpperBank(0);
    mem.SetBankingMode(0);
    // The common area survives a reset: its present limits are passed back in once the banks and
    // the mode are 0.
    mem.SetCommonAddresses(mem.CommonStart, mem.CommonEnd);
    // The panel is used without a null test, so it must be attached before a reset.
    m.Panel->ShowCommonStart(mem.CommonStart);
    m.Panel->ShowCommonEnd(mem.CommonEnd);

    ResetBlockMoveDMA(io.DMA);
    ResetInterrupts(m.Ints);
    InitAllConsoles(m, io);
    InitTsTimers(m);
    ResetClock(io.Clock);
    ResetMIOBoard(io);
    ResetPIOBoards(io);
    ResetTUARTAndBankMask(m, io);
    ClearD80IdeInputWait(io);
}

void LoadBusSettings(Machine& m, IoSystem& io) {
    SetClockRate(m, 4);
    RunState& r = m.Run;
    // Ticking and running are switched off before the settings below are read.
    r.WDTicking = false;
    io.Router.InitIOMapNames();
    r.Running = false;
    m.Mem.ClearMemoryAttributes();

    GetIOSettings(m, io);
    GetInterruptResetSettings(m);
    GetInterruptAssignments(m, io);
    GetFDC16TimerSettings(m);
    if (io.Router.RealHard != nullptr) io.Router.RealHard->LoadTUARTSettings();

    ResetHandIO(m, io);
    QueueReset(m.Trace.TraceQueue);
    InitTsTimers(m);
}

void FinishInit(Machine& m) {
    ClearMemory(m);

    // The front panel in its stopped state.
    RunState& r = m.Run;
    r.SingleStep = false;
    // Worked out from the stops that are set, not simply cleared, so stops already in the run
    // state stay in force.
    r.DebugChecks = AnyDebugStopSet(r);
    r.DisableIRQ = false;
    r.FastMode = true;
    r.TraceOn = false;
    r.StepCount = 1;
    // Derived from the run state, so it comes after the flags above have their stopped values.
    r.Button = StoppedButton(r);
    // The text takes the program counter as it is now, so the registers must already hold their
    // start values.
    m.Panel->SetStatusText(texts::kStatusStoppedAt + PCText(m));
    m.Panel->RefreshFrontPanel();
}

}  // namespace navo

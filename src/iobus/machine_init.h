#pragma once
// Bringing the whole machine into a defined state: InitMachine at start-up and on
// "Reset Emu", ResetCPUAndIO as the hardware reset of processor and devices, ClearMemory,
// and the set-up of the device window of each device number.

#include "core/machine.h"
#include "iobus/io_system.h"

namespace navo {

// Whole-machine initialisation: speed, stored settings, memory attributes, trace history,
// timers, disks, device records, ResetCPUAndIO, disassembler, memory cleared, and the
// front panel stopped at 0/0000.
void InitMachine(Machine& m, IoSystem& io);

// Processor and device reset; memory, attributes, settings, trace history, step count
// and panel switches are kept.
void ResetCPUAndIO(Machine& m, IoSystem& io);

// Every byte of all 16 banks = 0 and every page writable.
void ClearMemory(Machine& m);

// Per device number, the set-up routine of its console type.
void InitAllConsoles(Machine& m, IoSystem& io);
// Each acts only when ConsoleTypes(device) is its type. A type whose window cannot be
// made sets the device up as the generic device.
void InitConsoleCRT(Machine& m, IoSystem& io, int device);
void InitConsoleTerminal(Machine& m, IoSystem& io, int device);
void InitConsolePrinter(Machine& m, IoSystem& io, int device);
void InitConsoleNetPort(Machine& m, IoSystem& io, int device);
void InitConsoleSpooler(Machine& m, IoSystem& io, int device);
void InitConsoleComPort(Machine& m, IoSystem& io, int device);
void InitConsoleGeneric(Machine& m, IoSystem& io, int device);

// Closes the panel window and resets the port remap and panel tables.
void ResetHandIO(Machine& m, IoSystem& io);

// Small board resets of ResetCPUAndIO.
void ClearD80IdeInputWait(IoSystem& io);
void ResetMIOBoard(IoSystem& io);
void ResetPIOBoards(IoSystem& io);
void ResetTUARTAndBankMask(Machine& m, IoSystem& io);

}  // namespace navo

#pragma once
// The bus's part of bringing the machine into a defined state: its settings read, its
// processor and devices reset, memory cleared, and the set-up of the device window of each
// device number. The whole machine's initialisation and reset (`NavoSystem`,
// src/system/navo_system.h) call these pieces and reset the disks, the floppy controllers,
// the disassembler and the drop zone between them; there is no other start-up order.

#include "core/machine.h"
#include "iobus/io_system.h"

namespace navo {

// The first part of initialisation: speed, run flags, map names, memory attributes, the
// stored I/O, interrupt and board settings, the hand panels, trace history and timers.
void LoadBusSettings(Machine& m, IoSystem& io);
// The last part: memory cleared and the front panel stopped at 0/0000.
void FinishInit(Machine& m);

// Processor and bus device reset; memory, attributes, settings, trace history, step count
// and panel switches are kept.
void ResetBus(Machine& m, IoSystem& io);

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

// Small board resets of ResetBus.
void ClearD80IdeInputWait(IoSystem& io);
void ResetMIOBoard(IoSystem& io);
void ResetPIOBoards(IoSystem& io);
void ResetTUARTAndBankMask(Machine& m, IoSystem& io);

}  // namespace navo

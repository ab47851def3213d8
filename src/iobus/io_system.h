#pragma once
// The I/O system: the rooms of the port bus and what they share. The port router is the
// machine's PortBus; the native map is one of its maps; the device layer serves the 16
// device numbers to the maps and boards. The clock, the block-move DMA and the wiring
// read from the settings belong to the whole bus. The program does
//   IoSystem io(machine); machine.AttachPorts(&io.Router);

#include "core/machine.h"
#include "iobus/block_move_dma.h"
#include "iobus/calendar_clock.h"
#include "iobus/device_layer.h"
#include "iobus/input_wait.h"
#include "iobus/io_settings.h"
#include "iobus/native_map.h"
#include "iobus/port_router.h"

namespace navo {

class IoSystem {
public:
    explicit IoSystem(Machine& m);
    IoSystem(const IoSystem&) = delete;
    IoSystem& operator=(const IoSystem&) = delete;

    // Clock and block-move DMA.
    ClockRegisters Clock;
    ClockTimeSource ClockSource;  // the host's local time unless a test sets another
    BlockMoveDMA DMA;

    // Wiring from the settings.
    BoardSettings Boards;
    InterruptAssignments Assignments;

    DeviceLayer Devices;
    NativeMap Native;
    PortRouter Router;
    // The waiting console and parallel inputs of the D80IDE-compatible map and the TUART.
    InputWait Wait;
};

}  // namespace navo

#pragma once
// The whole machine, assembled once: the machine, the I/O bus with its boards, the disks
// with the drop zone and the transfer files, the floppy controllers, the disassembler, the
// hand-operated panels, the cassette tape on the real-hardware map, the main network
// listener and what the device models share. The constructor wires them; the machine's
// initialisation and reset live here and call each part's own. No Qt Widgets: navo and
// navo-cpmrun both build one on their platform, and their windows (or options) attach to
// its parts.
//
//   NavoSystem sys(host);
//   sys.InitMachine();            // at start-up and on "Reset Emu"

#include "core/machine.h"
#include "core/platform.h"
#include "devices/cassette_tape.h"
#include "devices/host_printers.h"
#include "devices/main_listener.h"
#include "devices/net_port.h"
#include "disassembler/disassembler.h"
#include "disks/disk_boot.h"
#include "disks/disk_system.h"
#include "disks/drop_zone.h"
#include "disks/floppy_controllers.h"
#include "disks/transfer_files.h"
#include "iobus/hand_panels.h"
#include "iobus/io_boards.h"
#include "iobus/io_system.h"

namespace navo {

struct MainSettings;

// The boot values of the main settings.
BootValues BootValuesOf(const MainSettings& s);

class NavoSystem {
public:
    explicit NavoSystem(Platform& host);
    ~NavoSystem();
    NavoSystem(const NavoSystem&) = delete;
    NavoSystem& operator=(const NavoSystem&) = delete;

    Platform& Host;
    Machine M;
    IoSystem Io;
    IoBoards Boards;  // the D80IDE-compatible and real-hardware maps, the TUART, the FPU
    DiskSystem Disks;
    DropZone Drops;
    TransferFiles Transfers;
    FloppyControllers Floppies;
    Disassembler Disasm;
    HandPanels Panels;
    // The host side the network ports and the spooler share.
    NetPortPorts NetPorts;
    LpPrinters Printers;
    // The one tape for the whole run, on the real-hardware map's cassette ports; navo's
    // Devices menu makes its window.
    CassetteTape Tape;
    CassetteMapPorts TapePorts;
    // One TCP port for the child network ports; not listening until a front end starts it
    // (navo's Devices menu, navo-cpmrun's --main-listen), which also shows its status.
    MainListener Listener;

    // Whole-machine initialisation: speed, stored settings, memory attributes, trace
    // history, timers, disks, device records, ResetCpuAndIo, disassembler, memory cleared,
    // the front panel stopped at 0/0000, and the drop zone emptied.
    void InitMachine();
    // Processor, bus devices, disk interface and floppy controllers reset; memory,
    // attributes, settings, trace history, step count and panel switches are kept.
    void ResetCpuAndIo();
    // Drive A:'s boot with this machine's reset between the test of the boot sector and
    // the load.
    BootOutcome BootDriveA(const BootValues& boot);
};

}  // namespace navo

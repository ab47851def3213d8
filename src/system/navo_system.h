#pragma once
// The whole machine, assembled once: the machine, the I/O bus with its boards, the disks
// with the drop zone and the transfer files, the floppy controllers, the disassembler, the
// hand-operated panels, the cassette tape on the real-hardware map, the main network
// listener and what the device models share. The constructor wires them; the machine's
// initialisation and reset live here and call each part's own, and so does the main
// settings' way into the machine and back. No Qt Widgets: navo and navo-cpmrun both build
// one on their platform, and their windows (or options) attach to its parts.
//
//   NavoSystem sys(host);
//   sys.ApplyMainSettings();      // at start-up, as the main window loads
//   sys.InitMachine();            // at start-up and on "Reset Emu"
//   sys.WriteMainSettings(SettingsWrite::Goto);  // a Save menu group
//   sys.SaveSettingsAtExit();     // when the main window unloads

#include "core/machine.h"
#include "core/main_settings.h"
#include "core/platform.h"
#include "devices/cassette_tape.h"
#include "devices/host_printers.h"
#include "devices/main_listener.h"
#include "devices/net_port.h"
#include "disassembler/disassembler.h"
#include "disassembler/load_save_values.h"
#include "disks/disk_boot.h"
#include "disks/disk_system.h"
#include "disks/drop_zone.h"
#include "disks/floppy_controllers.h"
#include "disks/transfer_files.h"
#include "iobus/hand_panels.h"
#include "iobus/io_boards.h"
#include "iobus/io_system.h"

namespace navo {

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

    // The main settings that no other part holds (boot and reset values, the window's
    // options and place, the number of CRTs), and the values of the memory image loads and
    // saves. The other main settings live in the parts that use them
    // (system/main_settings_table.h).
    MainSettings Settings;
    LoadSaveValues LoadSave;

    // One group of the main settings read into the live values (a missing or unreadable key
    // takes its default, and a part that acts on a change acts), or written from them as
    // the machine holds them now; or the one key a dialog changed (false when there is no
    // such key).
    void ReadMainSettings(SettingsRead group);
    void WriteMainSettings(SettingsWrite group);
    bool WriteMainSetting(std::string_view section, std::string_view key);

    // The main window's load: reads the main settings (every group but the console types
    // and the window's place, and the map and unused-port keys of "IO") into the machine:
    // processor, common memory, I/O map and unused-port value, the input waits' option,
    // mnemonics, the disk options and MaxDrives, the drop zone's style, the go-to address
    // and bank, the boot, reset, load and save values, the network ports' listening ports
    // and address. Runs before InitMachine, which reads none of them; a command-line
    // option that sets one of them is applied after it.
    void ApplyMainSettings();
    // The stored console types of the 16 device numbers, into the device layer.
    void ApplyConsoleTypes();
    // The main window's unload: the settings written that persist between runs (console
    // types, the menus' options, the map and unused-port value, and the window's place as
    // Settings holds it), as the machine holds them.
    void SaveSettingsAtExit();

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
    // What the guest wrote to the devices' host files and the upload file and still sits in
    // their buffers goes to the files: cheap when nothing waits, so a host may call it as the
    // guest waits. A failure is reported as a failed write.
    void FlushOutputs();
};

}  // namespace navo

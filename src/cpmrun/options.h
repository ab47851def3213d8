#pragma once
// The option groups of navo-cpmrun, one function per subsystem, each in its own file.
// A subsystem adds its options to the table and may record attach steps on the session
// (steps that always run before initialisation, configuring its part of the assembled
// machine from the settings and the command line).

#include <cstdint>
#include <string>

#include "cpmrun/option_table.h"

namespace navo::cpmrun {

struct Session;

// --help, --cpu, --io-map, --max-instructions, --settings, --setting.
void AddCoreOptions(OptionTable& table, Session& session);
// --crt, --tty, --crt-load, --crt-save, --paste, --screen-dump, --attr-dump, --window.
void AddTerminalOptions(OptionTable& table, Session& session);
// --console-device.
void AddBoardOptions(OptionTable& table, Session& session);

// --dsfdc1-options and --remap.
void AddFloppyOptions(OptionTable& table, Session& session);

// --drive and --boot; the disks take the main settings' disk options.
void AddDiskOptions(OptionTable& table, Session& session);
// --drop, --download and --upload; the drop zone takes the stored DropFor style.
void AddDropZoneOptions(OptionTable& table, Session& session);
// --no-run, --load, --load-address, --rom, --save, --list, --dump, --create-symbols,
// --intel, --exec-address.
void AddDisassemblerOptions(OptionTable& table, Session& session);

// --console-script, --break and --dialog-answer: the debug console and the breakpoint
// editor without their windows.
void AddDebuggerOptions(OptionTable& table, Session& session);

// --panels and --save-panels: a hand-operated panel set without a window.
void AddPanelOptions(OptionTable& table, Session& session);

// --printer, --serial, --spool, --net and --main-listen: the printer, serial, spooler and
// network devices without their windows.
void AddDeviceOptions(OptionTable& table, Session& session);

// --load-ida, --load-irs, --save-ida, --save-irs, --device-props, --save-device-props: the
// interrupt wiring files and a device's I/O properties without their dialogs.
void AddIoConfigOptions(OptionTable& table, Session& session);

// Every group above, in the order --help lists them.
void AddAllOptions(OptionTable& table, Session& session);

// A decimal number without sign up to `max`.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& value);

}  // namespace navo::cpmrun

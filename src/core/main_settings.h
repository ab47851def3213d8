// The main settings that no part of the machine holds: the boot and reset values, the
// window's display options and place, and the number of CRTs. Every key of the sections
// "Main", "Devices", "Drives", "Disk" and "DropZone" is a row of one table
// (system/main_settings_table.h) that binds it to its live value: one of these, or the
// part of the machine that holds it (the go-to texts, the load and save values, the
// processor, the disk options...). The groups below say which operation of the window
// reads a key and when it is written. The two keys of section "IO" (the map and the
// unused-port value) are read and written by the I/O bus's reader of that section
// (iobus/io_settings.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/platform.h"
#include "core/settings_table.h"

namespace navo {

struct MainSettings {
    // Boot.
    uint32_t BootSector = 0x6;
    uint32_t BootLength = 0x1;
    uint32_t BootLoadAddress = 0x100;
    uint32_t BootExecAddress = 0x100;
    uint8_t BootBank = 0;
    // Reset.
    uint32_t ResetAddress = 0;
    uint8_t ResetBank = 0;
    // Options of the drive menus, held by the window.
    bool DisplayTitleOnly = true;
    bool DisplayDiskFormats = true;
    // The window's place: the top-left corner of its inner area in twips; none stored
    // lets the window manager place the window.
    std::optional<int32_t> WindowTop;
    std::optional<int32_t> WindowLeft;
    // How many CRT windows the device assignment accepts without a warning.
    int16_t MaxCRTs = 8;

    bool operator==(const MainSettings&) const = default;
};

// The groups in which the window reads the settings, each in the table's order.
enum class SettingsRead : uint8_t { Main, CoMem, Goto, Boot, Load, Reset, ConsoleTypes, Position, Never };
// When a setting reaches the store: with a Save menu group, when the window unloads,
// when the dialog that changes it is confirmed, or never.
enum class SettingsWrite : uint8_t { Goto, Boot, Load, Reset, CoMem, Unload, Dialog, Never };

// The five boot keys of section "Main", in the order they are written. The main settings
// table holds them; the drive properties dialog writes them alone.
std::array<SettingsField, 5> BootSettingsFields(MainSettings& s);
void SaveBootSettings(Platform& host, MainSettings& s);

}  // namespace navo

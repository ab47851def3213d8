// The main settings of the emulator: their variables with the defaults of a first start,
// and one table of every key of the sections "Main", "Devices", "Drives", "Disk" and
// "DropZone" that says its form, its default, which group reads it and when it is
// written. The assembled machine (system/navo_system.h) applies the values it reads to its
// parts and collects the live values again before they are written. Its two keys of section
// "IO" (the map and the unused-port value) are read and written by the I/O bus's reader
// of that section (iobus/io_settings.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace navo {

inline constexpr int kConsoleDeviceCount = 16;

struct MainSettings {
    // Goto: the texts of the front panel's go-to fields.
    std::string ExecutionAddress = "100";
    std::string ExecutionBank = "0";
    // Boot.
    uint32_t BootSector = 0x6;
    uint32_t BootLength = 0x1;
    uint32_t BootLoadAddress = 0x100;
    uint32_t BootExecAddress = 0x100;
    uint8_t BootBank = 0;
    // Load/Save of memory image files.
    uint32_t LoadAddress = 0x100;
    uint8_t LoadBank = 0;
    uint32_t SaveAddress = 0;
    uint8_t SaveBank = 0;
    uint32_t SaveEnd = 0xFFFF;
    bool SaveMod16 = true;
    bool LoadSymbols = true;
    bool LoadCode = true;
    // Reset.
    uint32_t ResetAddress = 0;
    uint8_t ResetBank = 0;
    // Common memory pages.
    uint8_t CommonStart = 0xC0;
    uint8_t CommonEnd = 0xFA;
    // Options of the main menus.
    int16_t InstructionSet = 0;
    bool UseZilogMnemonics = true;
    bool DisplayTitleOnly = true;
    bool DisplayDiskFormats = true;
    bool DisplayDiskErrMsg = true;
    bool DiskDebugMode = false;
    bool D80ideIOWaitEnabled = true;
    // The window's place: the top-left corner of its inner area in twips; none stored
    // lets the window manager place the window.
    std::optional<int32_t> WindowTop;
    std::optional<int32_t> WindowLeft;
    // Devices.
    std::array<int32_t, kConsoleDeviceCount> ConsoleTypes{};
    int16_t MaxCRTs = 8;
    int32_t BaseListenPort = 30000;
    int32_t MainListenPort = 23;
    std::string ListenAddress = "127.0.0.1";  // the listeners' address, set by hand only
    int32_t Mhz = 4;  // written by the CPU speed dialog, never read back
    // Drives.
    uint8_t MaxDrives = 4;
    // Disk.
    bool OldLogin = false;
    bool UseRQDiskSecForLogin = false;
    int16_t DiskClockCompare = 1;
    bool Disk250eq300 = true;
    bool DiskAllow5inchHDClock = false;
    // DropZone.
    int16_t DropFor = 2;

    bool operator==(const MainSettings&) const = default;
};

// The groups in which the window reads the settings, each in the table's order.
enum class SettingsRead : uint8_t { Main, CoMem, Goto, Boot, Load, Reset, ConsoleTypes, Position, Never };
// When a setting reaches the store: with a Save menu group, when the window unloads,
// when the dialog that changes it is confirmed, or never.
enum class SettingsWrite : uint8_t { Goto, Boot, Load, Reset, CoMem, Unload, Dialog, Never };

// Reads one group from the store; a missing or unreadable key takes the table's default.
void ReadSettings(Platform& host, MainSettings& s, SettingsRead group);
// Writes every key of one group. A window position that is not set is not written.
void WriteSettings(Platform& host, const MainSettings& s, SettingsWrite group);
// Writes the one key, as its dialog does; false when the table has no such key.
bool WriteSetting(Platform& host, const MainSettings& s, std::string_view section, std::string_view key);

// The groups under the names the window's operations carry.
inline void GetMainSettings(Platform& host, MainSettings& s) { ReadSettings(host, s, SettingsRead::Main); }
inline void GetCoMemSettings(Platform& host, MainSettings& s) { ReadSettings(host, s, SettingsRead::CoMem); }
inline void GetGotoSettings(Platform& host, MainSettings& s) { ReadSettings(host, s, SettingsRead::Goto); }
inline void GetBootSettings(Platform& host, MainSettings& s) { ReadSettings(host, s, SettingsRead::Boot); }
inline void GetLoadSettings(Platform& host, MainSettings& s) { ReadSettings(host, s, SettingsRead::Load); }
inline void GetResetSettings(Platform& host, MainSettings& s) { ReadSettings(host, s, SettingsRead::Reset); }
inline void GetConsoleTypeSettings(Platform& host, MainSettings& s) {
    ReadSettings(host, s, SettingsRead::ConsoleTypes);
}
inline void SaveGotoSettings(Platform& host, const MainSettings& s) { WriteSettings(host, s, SettingsWrite::Goto); }
inline void SaveResetSettings(Platform& host, const MainSettings& s) { WriteSettings(host, s, SettingsWrite::Reset); }
inline void SaveCoMemSettings(Platform& host, const MainSettings& s) { WriteSettings(host, s, SettingsWrite::CoMem); }
inline void SaveLoadSettings(Platform& host, const MainSettings& s) { WriteSettings(host, s, SettingsWrite::Load); }
inline void SaveBootSettings(Platform& host, const MainSettings& s) { WriteSettings(host, s, SettingsWrite::Boot); }
// What the window writes when it unloads: the console types, the options of the menus
// and the window's position.
inline void SaveUnloadSettings(Platform& host, const MainSettings& s) {
    WriteSettings(host, s, SettingsWrite::Unload);
}

}  // namespace navo

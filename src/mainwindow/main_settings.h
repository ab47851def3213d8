// The main settings of the emulator: their variables with the defaults of a first start,
// and the reads and writes of each group in the sections "Main", "Devices", "Drives",
// "Disk", "IO" and "DropZone". The window applies the values it reads to the machine,
// the port bus and its menus, and collects the live values again before it writes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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
    // Devices.
    std::array<int32_t, kConsoleDeviceCount> ConsoleTypes{};
    int16_t MaxCRTs = 8;
    int32_t BaseListenPort = 30000;
    int32_t MainListenPort = 23;
    // Drives.
    uint8_t MaxDrives = 4;
    // Disk.
    bool OldLogin = false;
    bool UseRQDiskSecForLogin = false;
    int16_t DiskClockCompare = 1;
    bool Disk250eq300 = true;
    bool DiskAllow5inchHDClock = false;
    // IO.
    uint8_t SystemIOmap = 2;
    uint8_t UnusedPortValue = 255;
    // DropZone.
    int16_t DropFor = 2;
};

// Reads, in the groups the window loads them.
void GetMainSettings(Platform& host, MainSettings& s);
void GetCoMemSettings(Platform& host, MainSettings& s);
void GetGotoSettings(Platform& host, MainSettings& s);
void GetBootSettings(Platform& host, MainSettings& s);
void GetLoadSettings(Platform& host, MainSettings& s);
void GetResetSettings(Platform& host, MainSettings& s);
void GetConsoleTypeSettings(Platform& host, MainSettings& s);

// Writes of the Save menu.
void SaveGotoSettings(Platform& host, const MainSettings& s);
void SaveResetSettings(Platform& host, const MainSettings& s);
void SaveCoMemSettings(Platform& host, const MainSettings& s);
void SaveLoadSettings(Platform& host, const MainSettings& s);
void SaveBootSettings(Platform& host, const MainSettings& s);
// What the window writes when it unloads: the console types, then the options of the
// menus, in the stored order.
void SaveUnloadSettings(Platform& host, const MainSettings& s);

// The values the option selectors accept.
int16_t NormalizedInstructionSet(int value);  // 1, anything else 0
uint8_t NormalizedPortValue(int value);       // 0, anything else 255
int16_t NormalizedDropFor(int value);         // 0 to 4, anything else 2
int16_t NormalizedClockCompare(int value);    // 0 to 4, anything else 1

}  // namespace navo

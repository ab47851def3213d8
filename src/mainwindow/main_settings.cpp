#include "mainwindow/main_settings.h"

#include "core/settings_values.h"

namespace navo {

namespace {

constexpr const char* kMain = "Main";
constexpr const char* kDevices = "Devices";
constexpr const char* kDrives = "Drives";
constexpr const char* kDisk = "Disk";
constexpr const char* kIO = "IO";
constexpr const char* kDropZone = "DropZone";

std::string ConsoleTypeKey(int device) { return "ConsoleType" + std::to_string(device); }

}  // namespace

int16_t NormalizedInstructionSet(int value) { return value == 1 ? 1 : 0; }
uint8_t NormalizedPortValue(int value) { return value == 0 ? 0 : 255; }
int16_t NormalizedDropFor(int value) { return (value >= 0 && value <= 4) ? static_cast<int16_t>(value) : 2; }
int16_t NormalizedClockCompare(int value) {
    return (value >= 0 && value <= 4) ? static_cast<int16_t>(value) : 1;
}

void GetMainSettings(Platform& host, MainSettings& s) {
    SettingsAccess a(host);
    s.D80ideIOWaitEnabled = a.Bool(kMain, "D80ideIOWaitEnabled", true);
    s.MaxDrives = a.Decimal<uint8_t>(kDrives, "MaxDrives", 4);
    s.MaxCRTs = a.Decimal<int16_t>(kDevices, "MaxCRTs", 8);
    s.BaseListenPort = a.Decimal<int32_t>(kDevices, "BaseListenPort", 30000);
    s.MainListenPort = a.Decimal<int32_t>(kDevices, "MainListenPort", 23);
    s.UseZilogMnemonics = a.Bool(kMain, "UseZilogNmemonics", true);
    s.DisplayTitleOnly = a.Bool(kMain, "DisplayTitleOnly", true);
    s.DisplayDiskFormats = a.Bool(kMain, "DisplayDiskFormats", true);
    s.OldLogin = a.Bool(kDisk, "OldLogin", false);
    s.UseRQDiskSecForLogin = a.Bool(kDisk, "UseRQDiskSecForLogin", false);
    s.DiskClockCompare = NormalizedClockCompare(a.Decimal<int16_t>(kDisk, "DiskClockCompare", 1));
    s.Disk250eq300 = a.Bool(kDisk, "Disk250eq300", true);
    s.DiskAllow5inchHDClock = a.Bool(kDisk, "DiskAllow5inchHDClock", false);
    s.DisplayDiskErrMsg = a.Bool(kMain, "DisplayDiskErrMsg", true);
    s.DiskDebugMode = a.Bool(kMain, "DiskDebugMode", false);
    s.InstructionSet = NormalizedInstructionSet(a.Decimal<int16_t>(kMain, "InstructionSet", 0));
    s.SystemIOmap = a.Decimal<uint8_t>(kIO, "SystemIOmap", 2);
    s.UnusedPortValue = NormalizedPortValue(a.Decimal<uint8_t>(kIO, "UnusedPortValue", 255));
    s.DropFor = NormalizedDropFor(a.Decimal<int16_t>(kDropZone, "DropFor", 2));
}

void GetCoMemSettings(Platform& host, MainSettings& s) {
    SettingsAccess a(host);
    s.CommonStart = static_cast<uint8_t>(a.Hex(kMain, "CommonStart", "C0", 0xFF));
    s.CommonEnd = static_cast<uint8_t>(a.Hex(kMain, "CommonEnd", "FA", 0xFF));
}

void GetGotoSettings(Platform& host, MainSettings& s) {
    SettingsAccess a(host);
    s.ExecutionAddress = a.Text(kMain, "ExecutionAddress", "100");
    s.ExecutionBank = a.Text(kMain, "ExecutionBank", "0");
}

void GetBootSettings(Platform& host, MainSettings& s) {
    SettingsAccess a(host);
    s.BootSector = a.Hex(kMain, "BootSector", "6");
    s.BootLength = a.Hex(kMain, "BootLength", "1");
    s.BootLoadAddress = a.Hex(kMain, "BootLoadAddress", "100");
    s.BootExecAddress = a.Hex(kMain, "BootExecAddress", "100");
    s.BootBank = static_cast<uint8_t>(a.Hex(kMain, "BootBank", "0", 0xFF));
}

void GetLoadSettings(Platform& host, MainSettings& s) {
    SettingsAccess a(host);
    s.LoadAddress = a.Hex(kMain, "LoadAddress", "100");
    s.LoadBank = static_cast<uint8_t>(a.Hex(kMain, "LoadBank", "0", 0xFF));
    s.SaveAddress = a.Hex(kMain, "SaveAddress", "0");
    s.SaveBank = static_cast<uint8_t>(a.Hex(kMain, "SaveBank", "0", 0xFF));
    s.SaveEnd = a.Hex(kMain, "SaveEnd", "FFFF");
    s.SaveMod16 = a.Bool(kMain, "SaveMod16", true);
    s.LoadSymbols = a.Bool(kMain, "LoadSymbols", true);
    s.LoadCode = a.Bool(kMain, "LoadCode", true);
}

void GetResetSettings(Platform& host, MainSettings& s) {
    SettingsAccess a(host);
    s.ResetAddress = a.Hex(kMain, "ResetAddress", "000");
    s.ResetBank = static_cast<uint8_t>(a.Hex(kMain, "ResetBank", "0", 0xFF));
}

void GetConsoleTypeSettings(Platform& host, MainSettings& s) {
    SettingsAccess a(host);
    for (int d = 0; d < kConsoleDeviceCount; ++d)
        s.ConsoleTypes[static_cast<std::size_t>(d)] = a.Decimal<int32_t>(kDevices, ConsoleTypeKey(d), 0);
}

void SaveGotoSettings(Platform& host, const MainSettings& s) {
    SettingsAccess a(host);
    a.WriteText(kMain, "ExecutionAddress", s.ExecutionAddress);
    a.WriteText(kMain, "ExecutionBank", s.ExecutionBank);
}

void SaveResetSettings(Platform& host, const MainSettings& s) {
    SettingsAccess a(host);
    a.WriteHex(kMain, "ResetAddress", s.ResetAddress);
    a.WriteHex(kMain, "ResetBank", s.ResetBank);
}

void SaveCoMemSettings(Platform& host, const MainSettings& s) {
    SettingsAccess a(host);
    a.WriteHex(kMain, "CommonStart", s.CommonStart);
    a.WriteHex(kMain, "CommonEnd", s.CommonEnd);
}

void SaveLoadSettings(Platform& host, const MainSettings& s) {
    SettingsAccess a(host);
    a.WriteHex(kMain, "LoadAddress", s.LoadAddress);
    a.WriteHex(kMain, "LoadBank", s.LoadBank);
    a.WriteHex(kMain, "SaveAddress", s.SaveAddress);
    a.WriteHex(kMain, "SaveBank", s.SaveBank);
    a.WriteHex(kMain, "SaveEnd", s.SaveEnd);
    a.WriteBool(kMain, "SaveMod16", s.SaveMod16);
    a.WriteBool(kMain, "LoadSymbols", s.LoadSymbols);
    a.WriteBool(kMain, "LoadCode", s.LoadCode);
}

void SaveBootSettings(Platform& host, const MainSettings& s) {
    SettingsAccess a(host);
    a.WriteHex(kMain, "BootSector", s.BootSector);
    a.WriteHex(kMain, "BootLength", s.BootLength);
    a.WriteHex(kMain, "BootLoadAddress", s.BootLoadAddress);
    a.WriteHex(kMain, "BootExecAddress", s.BootExecAddress);
    a.WriteHex(kMain, "BootBank", s.BootBank);
}

void SaveUnloadSettings(Platform& host, const MainSettings& s) {
    SettingsAccess a(host);
    for (int d = 0; d < kConsoleDeviceCount; ++d)
        a.WriteDecimal(kDevices, ConsoleTypeKey(d), s.ConsoleTypes[static_cast<std::size_t>(d)]);
    a.WriteDecimal(kMain, "InstructionSet", s.InstructionSet);
    a.WriteBool(kMain, "UseZilogNmemonics", s.UseZilogMnemonics);
    a.WriteBool(kMain, "DisplayTitleOnly", s.DisplayTitleOnly);
    a.WriteBool(kMain, "DisplayDiskFormats", s.DisplayDiskFormats);
    a.WriteBool(kMain, "DisplayDiskErrMsg", s.DisplayDiskErrMsg);
    a.WriteBool(kMain, "D80ideIOWaitEnabled", s.D80ideIOWaitEnabled);
    a.WriteDecimal(kIO, "UnusedPortValue", s.UnusedPortValue);
    a.WriteDecimal(kIO, "SystemIOmap", s.SystemIOmap);
    a.WriteDecimal(kDisk, "DiskClockCompare", s.DiskClockCompare);
    a.WriteBool(kDisk, "Disk250eq300", s.Disk250eq300);
    a.WriteBool(kDisk, "UseRQDiskSecForLogin", s.UseRQDiskSecForLogin);
    a.WriteBool(kDisk, "OldLogin", s.OldLogin);
    a.WriteBool(kDisk, "DiskAllow5inchHDClock", s.DiskAllow5inchHDClock);
    a.WriteDecimal(kDropZone, "DropFor", s.DropFor);
}

}  // namespace navo

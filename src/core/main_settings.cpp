#include "core/main_settings.h"

#include <string>
#include <vector>

#include "core/settings_table.h"

namespace navo {

namespace {

using F = SettingForm;
using R = SettingsRead;
using W = SettingsWrite;

// One row: its section, the group that reads it and the one that writes it.
SettingsField Row(R read, W write, std::string_view section, SettingsField field) {
    return field.InSection(section).Group(static_cast<int>(read)).Written(static_cast<int>(write));
}

// Every key, in the order the window reads them. The option selectors' numbers outside
// the values they accept read as the default.
template <typename S>
std::vector<SettingsField> MainFields(S& s) {
    std::vector<SettingsField> rows = {
        Row(R::Main, W::Unload, "Main", {"D80ideIOWaitEnabled", F::Bool, s.D80ideIOWaitEnabled, true}),
        Row(R::Main, W::Dialog, "Drives", {"MaxDrives", F::Decimal, s.MaxDrives, 4}),
        Row(R::Main, W::Dialog, "Devices", {"MaxCRTs", F::Decimal, s.MaxCRTs, 8}),
        Row(R::Main, W::Never, "Devices", {"BaseListenPort", F::Decimal, s.BaseListenPort, 30000}),
        Row(R::Main, W::Dialog, "Devices", {"MainListenPort", F::Decimal, s.MainListenPort, 23}),
        Row(R::Main, W::Never, "Devices", {"ListenAddress", F::Text, s.ListenAddress, "127.0.0.1"}),
        Row(R::Main, W::Unload, "Main", {"UseZilogNmemonics", F::Bool, s.UseZilogMnemonics, true}),
        Row(R::Main, W::Unload, "Main", {"DisplayTitleOnly", F::Bool, s.DisplayTitleOnly, true}),
        Row(R::Main, W::Unload, "Main", {"DisplayDiskFormats", F::Bool, s.DisplayDiskFormats, true}),
        Row(R::Main, W::Unload, "Disk", {"OldLogin", F::Bool, s.OldLogin, false}),
        Row(R::Main, W::Unload, "Disk", {"UseRQDiskSecForLogin", F::Bool, s.UseRQDiskSecForLogin, false}),
        Row(R::Main, W::Unload, "Disk", SettingsField{"DiskClockCompare", F::Decimal, s.DiskClockCompare, 1}.Range(0, 4)),
        Row(R::Main, W::Unload, "Disk", {"Disk250eq300", F::Bool, s.Disk250eq300, true}),
        Row(R::Main, W::Unload, "Disk", {"DiskAllow5inchHDClock", F::Bool, s.DiskAllow5inchHDClock, false}),
        Row(R::Main, W::Unload, "Main", {"DisplayDiskErrMsg", F::Bool, s.DisplayDiskErrMsg, true}),
        Row(R::Main, W::Never, "Main", {"DiskDebugMode", F::Bool, s.DiskDebugMode, false}),
        Row(R::Main, W::Unload, "Main", SettingsField{"InstructionSet", F::Decimal, s.InstructionSet, 0}.Range(0, 1)),
        Row(R::Main, W::Unload, "DropZone", SettingsField{"DropFor", F::Decimal, s.DropFor, 2}.Range(0, 4)),

        Row(R::CoMem, W::CoMem, "Main", {"CommonStart", F::Hex, s.CommonStart, 0xC0}),
        Row(R::CoMem, W::CoMem, "Main", {"CommonEnd", F::Hex, s.CommonEnd, 0xFA}),

        Row(R::Goto, W::Goto, "Main", {"ExecutionAddress", F::Text, s.ExecutionAddress, "100"}),
        Row(R::Goto, W::Goto, "Main", {"ExecutionBank", F::Text, s.ExecutionBank, "0"}),

        Row(R::Boot, W::Boot, "Main", {"BootSector", F::Hex, s.BootSector, 0x6}),
        Row(R::Boot, W::Boot, "Main", {"BootLength", F::Hex, s.BootLength, 0x1}),
        Row(R::Boot, W::Boot, "Main", {"BootLoadAddress", F::Hex, s.BootLoadAddress, 0x100}),
        Row(R::Boot, W::Boot, "Main", {"BootExecAddress", F::Hex, s.BootExecAddress, 0x100}),
        Row(R::Boot, W::Boot, "Main", {"BootBank", F::Hex, s.BootBank, 0}),

        Row(R::Load, W::Load, "Main", {"LoadAddress", F::Hex, s.LoadAddress, 0x100}),
        Row(R::Load, W::Load, "Main", {"LoadBank", F::Hex, s.LoadBank, 0}),
        Row(R::Load, W::Load, "Main", {"SaveAddress", F::Hex, s.SaveAddress, 0}),
        Row(R::Load, W::Load, "Main", {"SaveBank", F::Hex, s.SaveBank, 0}),
        Row(R::Load, W::Load, "Main", {"SaveEnd", F::Hex, s.SaveEnd, 0xFFFF}),
        Row(R::Load, W::Load, "Main", {"SaveMod16", F::Bool, s.SaveMod16, true}),
        Row(R::Load, W::Load, "Main", {"LoadSymbols", F::Bool, s.LoadSymbols, true}),
        Row(R::Load, W::Load, "Main", {"LoadCode", F::Bool, s.LoadCode, true}),

        Row(R::Reset, W::Reset, "Main", {"ResetAddress", F::Hex, s.ResetAddress, 0}),
        Row(R::Reset, W::Reset, "Main", {"ResetBank", F::Hex, s.ResetBank, 0}),
    };
    for (int i = 0; i < kConsoleDeviceCount; ++i) {
        rows.push_back(Row(R::ConsoleTypes, W::Unload, "Devices",
                           {"ConsoleType" + std::to_string(i), F::Decimal, s.ConsoleTypes[static_cast<std::size_t>(i)], 0}));
    }
    // A position that is not stored stays unset, and is not written.
    rows.push_back(Row(R::Position, W::Unload, "Main", {"Top", F::Decimal, s.WindowTop}));
    rows.push_back(Row(R::Position, W::Unload, "Main", {"Left", F::Decimal, s.WindowLeft}));
    rows.push_back(Row(R::Never, W::Dialog, "Devices", {"MHZ", F::Decimal, s.Mhz, 4}));
    return rows;
}

}  // namespace

void ReadSettings(Platform& host, MainSettings& s, SettingsRead group) {
    // A position not stored must read as unset, whatever the variable held.
    if (group == SettingsRead::Position) s.WindowTop = s.WindowLeft = std::nullopt;
    ReadSection(host, "", MainFields(s), static_cast<int>(group));
}

void WriteSettings(Platform& host, const MainSettings& s, SettingsWrite group) {
    // Rows are picked by their write group.
    WriteSection(host, "", MainFields(s), static_cast<int>(group));
}

bool WriteSetting(Platform& host, const MainSettings& s, std::string_view section, std::string_view key) {
    return WriteSectionKey(host, "", MainFields(s), key, section);
}

}  // namespace navo

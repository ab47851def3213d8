#include "system/main_settings_table.h"

#include <string>

#include "core/main_settings.h"
#include "system/navo_system.h"

namespace navo {

namespace {

using F = SettingForm;
using R = SettingsRead;
using W = SettingsWrite;

// One row: its section, the group that reads it and the one that writes it.
SettingsField Row(R read, W write, std::string_view section, SettingsField field) {
    return field.InSection(section).Group(static_cast<int>(read)).Written(static_cast<int>(write));
}

// A page of the common area: it reaches the common area's addresses at once, and again at
// every reset and go.
SettingsField CommonPage(std::string_view key, BankedMemory& mem, uint8_t BankedMemory::*page, uint8_t defaultPage) {
    return SettingsField::Accessor<uint8_t>(
        key, F::Hex, [&mem, page] { return mem.*page; },
        [&mem, page](uint8_t value) {
            mem.*page = value;
            mem.SetCommonAddresses(mem.CommonStart, mem.CommonEnd);
        },
        defaultPage);
}

}  // namespace

// The option selectors' numbers outside the values they accept read as the default.
std::vector<SettingsField> MainSettingsFields(NavoSystem& sys) {
    Machine& m = sys.M;
    MainSettings& s = sys.Settings;
    DiskSystem& disks = sys.Disks;
    DiskOptions& o = disks.Options;
    NetPortPorts& net = sys.NetPorts;
    LoadSaveValues& ls = sys.LoadSave;
    std::vector<SettingsField> rows = {
        Row(R::Main, W::Unload, "Main", {"D80ideIOWaitEnabled", F::Bool, sys.Io.Wait.D80ideIOWaitEnabled, true}),
        Row(R::Main, W::Dialog, "Drives",
            SettingsField::Accessor<uint8_t>(
                "MaxDrives", F::Decimal, [&disks] { return disks.MaxDrives(); },
                [&disks](uint8_t n) { disks.SetMaxDrives(n); }, 4)),
        Row(R::Main, W::Dialog, "Devices", {"MaxCRTs", F::Decimal, s.MaxCRTs, 8}),
        Row(R::Main, W::Never, "Devices", {"BaseListenPort", F::Decimal, net.BaseListenPort, 30000}),
        Row(R::Main, W::Dialog, "Devices", {"MainListenPort", F::Decimal, net.MainListenPort, 23}),
        Row(R::Main, W::Never, "Devices", {"ListenAddress", F::Text, net.ListenAddress, "127.0.0.1"}),
        Row(R::Main, W::Unload, "Main", {"UseZilogNmemonics", F::Bool, sys.Disasm.UseZilogMnemonics, true}),
        Row(R::Main, W::Unload, "Main", {"DisplayTitleOnly", F::Bool, s.DisplayTitleOnly, true}),
        Row(R::Main, W::Unload, "Main", {"DisplayDiskFormats", F::Bool, s.DisplayDiskFormats, true}),
        Row(R::Main, W::Unload, "Disk", {"OldLogin", F::Bool, o.OldLogin, false}),
        Row(R::Main, W::Unload, "Disk", {"UseRQDiskSecForLogin", F::Bool, o.UseRQDiskSecForLogin, false}),
        Row(R::Main, W::Unload, "Disk", SettingsField{"DiskClockCompare", F::Decimal, o.DiskClockCompare, 1}.Range(0, 4)),
        Row(R::Main, W::Unload, "Disk", {"Disk250eq300", F::Bool, o.Disk250eq300, true}),
        Row(R::Main, W::Unload, "Disk", {"DiskAllow5inchHDClock", F::Bool, o.DiskAllow5inchHDClock, false}),
        Row(R::Main, W::Unload, "Main",
            SettingsField::Accessor<bool>(
                "DisplayDiskErrMsg", F::Bool, [&o] { return o.DisplayDiskErrMsg; },
                [&disks](bool on) { disks.SelectDisplayErrorMessages(on); }, true)),
        Row(R::Main, W::Never, "Main",
            SettingsField::Accessor<bool>(
                "DiskDebugMode", F::Bool, [&o] { return o.DiskDebugMode; },
                [&disks](bool on) { disks.SelectDiskDebugMode(on); }, false)),
        Row(R::Main, W::Unload, "Main",
            SettingsField::Accessor<int16_t>(
                "InstructionSet", F::Decimal, [&m] { return m.InstructionSet; },
                [&sys](int16_t set) { sys.Io.Router.SelectCPU(set); }, 0)
                .Range(0, 1)),
        Row(R::Main, W::Unload, "DropZone", SettingsField{"DropFor", F::Decimal, sys.Drops.Naming.DropFor, 2}.Range(0, 4)),

        Row(R::CoMem, W::CoMem, "Main", CommonPage("CommonStart", m.Mem, &BankedMemory::CommonStart, 0xC0)),
        Row(R::CoMem, W::CoMem, "Main", CommonPage("CommonEnd", m.Mem, &BankedMemory::CommonEnd, 0xFA)),

        Row(R::Goto, W::Goto, "Main", {"ExecutionAddress", F::Text, m.Goto.Address, "100"}),
        Row(R::Goto, W::Goto, "Main", {"ExecutionBank", F::Text, m.Goto.Bank, "0"}),
    };
    for (const SettingsField& boot : BootSettingsFields(s)) rows.push_back(Row(R::Boot, W::Boot, "Main", boot));
    const SettingsField loadSave[] = {
        {"LoadAddress", F::Hex, ls.LoadAddress, 0x100},
        {"LoadBank", F::Hex, ls.LoadBank, 0},
        {"SaveAddress", F::Hex, ls.SaveAddress, 0},
        {"SaveBank", F::Hex, ls.SaveBank, 0},
        {"SaveEnd", F::Hex, ls.SaveEnd, 0xFFFF},
        {"SaveMod16", F::Bool, ls.SaveMod16, true},
        {"LoadSymbols", F::Bool, ls.LoadSymbols, true},
        {"LoadCode", F::Bool, ls.LoadCode, true},
    };
    for (const SettingsField& row : loadSave) rows.push_back(Row(R::Load, W::Load, "Main", row));
    rows.push_back(Row(R::Reset, W::Reset, "Main", {"ResetAddress", F::Hex, s.ResetAddress, 0}));
    rows.push_back(Row(R::Reset, W::Reset, "Main", {"ResetBank", F::Hex, s.ResetBank, 0}));
    for (std::size_t i = 0; i < sys.Io.Devices.ConsoleTypes.size(); ++i) {
        rows.push_back(Row(R::ConsoleTypes, W::Unload, "Devices",
                           {"ConsoleType" + std::to_string(i), F::Decimal, sys.Io.Devices.ConsoleTypes[i], 0}));
    }
    // A position that is not stored stays unset, and is not written.
    rows.push_back(Row(R::Position, W::Unload, "Main", {"Top", F::Decimal, s.WindowTop}));
    rows.push_back(Row(R::Position, W::Unload, "Main", {"Left", F::Decimal, s.WindowLeft}));
    // The clock rate the CPU speed dialog chose; every start runs at 4 MHz.
    rows.push_back(Row(R::Never, W::Dialog, "Devices", {"MHZ", F::Decimal, m.TStatesPer1us, 4}));
    return rows;
}

}  // namespace navo

// The main settings' way into the machine and back: read and applied once at start-up,
// collected from the live machine before the main window writes them. navo and
// navo-cpmrun both start through ApplyMainSettings, so a stored value reaches the same
// part of the machine in either.
#include "iobus/io_settings.h"
#include "system/navo_system.h"

namespace navo {

namespace {

// The load and save values of memory images between the settings and the live values,
// which name them alike.
template <typename To, typename From>
void CopyLoadSave(To& to, const From& from) {
    to.LoadAddress = static_cast<decltype(to.LoadAddress)>(from.LoadAddress);
    to.LoadBank = from.LoadBank;
    to.SaveAddress = static_cast<decltype(to.SaveAddress)>(from.SaveAddress);
    to.SaveBank = from.SaveBank;
    to.SaveEnd = static_cast<decltype(to.SaveEnd)>(from.SaveEnd);
    to.SaveMod16 = from.SaveMod16;
    to.LoadSymbols = from.LoadSymbols;
    to.LoadCode = from.LoadCode;
}

}  // namespace

void NavoSystem::ApplyMainSettings() {
    MainSettings& s = Settings;
    GetMainSettings(Host, s);
    GetCoMemSettings(Host, s);
    GetGotoSettings(Host, s);
    GetBootSettings(Host, s);
    GetLoadSettings(Host, s);
    GetResetSettings(Host, s);

    Io.Wait.D80ideIOWaitEnabled = s.D80ideIOWaitEnabled;
    Disks.SetMaxDrives(s.MaxDrives);
    NetPorts.BaseListenPort = s.BaseListenPort;
    NetPorts.MainListenPort = s.MainListenPort;
    NetPorts.ListenAddress = s.ListenAddress;
    Disasm.UseZilogMnemonics = s.UseZilogMnemonics;
    DiskOptions& o = Disks.Options;
    o.OldLogin = s.OldLogin;
    o.UseRQDiskSecForLogin = s.UseRQDiskSecForLogin;
    o.DiskClockCompare = s.DiskClockCompare;
    o.Disk250eq300 = s.Disk250eq300;
    o.DiskAllow5inchHDClock = s.DiskAllow5inchHDClock;
    Disks.SelectDisplayErrorMessages(s.DisplayDiskErrMsg);
    Disks.SelectDiskDebugMode(s.DiskDebugMode);
    Io.Router.SelectCPU(s.InstructionSet);
    LoadIOMapSettings(Host, Io.Router);
    Drops.Naming.DropFor = s.DropFor;

    // The pages reach the bank mapping now and again at every reset.
    M.Mem.CommonStart = s.CommonStart;
    M.Mem.CommonEnd = s.CommonEnd;
    M.Mem.SetCommonAddresses(s.CommonStart, s.CommonEnd);

    CopyLoadSave(LoadSave, s);
}

void NavoSystem::ApplyConsoleTypes() {
    GetConsoleTypeSettings(Host, Settings);
    Io.Devices.ConsoleTypes = Settings.ConsoleTypes;
}

void NavoSystem::CollectMainSettings() {
    MainSettings& s = Settings;
    s.D80ideIOWaitEnabled = Io.Wait.D80ideIOWaitEnabled;
    s.MaxDrives = static_cast<uint8_t>(Disks.MaxDrives());
    s.MainListenPort = NetPorts.MainListenPort;
    s.UseZilogMnemonics = Disasm.UseZilogMnemonics;
    const DiskOptions& o = Disks.Options;
    s.OldLogin = o.OldLogin;
    s.UseRQDiskSecForLogin = o.UseRQDiskSecForLogin;
    s.DiskClockCompare = o.DiskClockCompare;
    s.Disk250eq300 = o.Disk250eq300;
    s.DiskAllow5inchHDClock = o.DiskAllow5inchHDClock;
    s.DisplayDiskErrMsg = o.DisplayDiskErrMsg;
    s.DiskDebugMode = o.DiskDebugMode;
    s.InstructionSet = static_cast<int16_t>(M.InstructionSet);
    s.DropFor = Drops.Naming.DropFor;
    s.ConsoleTypes = Io.Devices.ConsoleTypes;

    s.CommonStart = M.Mem.CommonStart;
    s.CommonEnd = M.Mem.CommonEnd;

    CopyLoadSave(s, LoadSave);
}

void NavoSystem::SaveSettingsAtExit() {
    CollectMainSettings();
    SaveUnloadSettings(Host, Settings);
    SaveIOMapSettings(Host, Io.Router);
}

}  // namespace navo

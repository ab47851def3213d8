// The main settings through the store and the live machine: the defaults of a first start,
// the groups the Save menu and the unload write in their forms, the one key a dialog
// writes, and what unreadable stored texts turn into.
#include <gtest/gtest.h>

#include "core/main_settings.h"
#include "system/navo_system.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

using testing::FakePlatform;

std::string Stored(const FakePlatform& store, const std::string& sectionKey) {
    const auto it = store.Settings().find(sectionKey);
    return it == store.Settings().end() ? "<missing>" : it->second;
}

void ReadAll(NavoSystem& sys) {
    sys.ApplyMainSettings();
    sys.ApplyConsoleTypes();
}

TEST(MainSettingsTable, AnEmptyStoreGivesTheFirstStartValues) {
    FakePlatform store;
    NavoSystem sys(store);
    sys.M.Goto.Address = "junk";
    sys.Settings.BootSector = 99;
    sys.M.Mem.CommonEnd = 1;
    sys.Disks.SetMaxDrives(9);
    sys.Io.Devices.ConsoleTypes[3] = 2;
    sys.LoadSave.SaveEnd = 5;
    ReadAll(sys);
    EXPECT_EQ(sys.M.Goto.Address, "100");
    EXPECT_EQ(sys.M.Goto.Bank, "0");
    EXPECT_EQ(sys.LoadSave.LoadAddress, 0x100);
    EXPECT_EQ(sys.LoadSave.SaveAddress, 0);
    EXPECT_EQ(sys.LoadSave.SaveEnd, 0xFFFF);
    EXPECT_EQ(sys.M.Mem.CommonStart, 0xC0);
    EXPECT_EQ(sys.M.Mem.CommonEnd, 0xFA);
    EXPECT_EQ(sys.M.Mem.CommonEndAddress(), 0xFA00u) << "the pages reach the common area";
    EXPECT_EQ(sys.M.InstructionSet, InstructionSetZ80);
    EXPECT_TRUE(sys.Disasm.UseZilogMnemonics);
    EXPECT_EQ(sys.Disks.MaxDrives(), 4);
    EXPECT_EQ(sys.NetPorts.BaseListenPort, 30000);
    EXPECT_EQ(sys.NetPorts.MainListenPort, 23);
    EXPECT_EQ(sys.Drops.Naming.DropFor, 2);
    EXPECT_EQ(sys.Disks.Options.DiskClockCompare, 1);
    EXPECT_TRUE(sys.Disks.Options.Disk250eq300);
    EXPECT_FALSE(sys.Disks.Options.DiskDebugMode);
    EXPECT_EQ(sys.Io.Devices.ConsoleTypes[3], 0);
    EXPECT_TRUE(store.Settings().empty()) << "reading writes nothing";
    EXPECT_TRUE(sys.Settings == MainSettings{}) << "the table's defaults are the variables' first values";
}

TEST(MainSettingsTable, SaveGroupsWriteWhatTheMachineHoldsInTheirForms) {
    FakePlatform store;
    NavoSystem sys(store);
    sys.ApplyMainSettings();
    sys.M.Goto = {"0100", "2"};
    sys.Settings.BootSector = 0x1A;
    sys.Settings.BootBank = 3;
    sys.LoadSave.LoadCode = false;
    sys.LoadSave.SaveEnd = 0x7FFF;
    sys.Settings.ResetAddress = 0xF000;
    sys.M.Mem.CommonStart = 0xE0;
    for (SettingsWrite group : {SettingsWrite::Goto, SettingsWrite::Boot, SettingsWrite::Load, SettingsWrite::Reset,
                                SettingsWrite::CoMem})
        sys.WriteMainSettings(group);
    EXPECT_EQ(Stored(store, "Main/ExecutionAddress"), "0100");
    EXPECT_EQ(Stored(store, "Main/ExecutionBank"), "2");
    EXPECT_EQ(Stored(store, "Main/BootSector"), "1A");
    EXPECT_EQ(Stored(store, "Main/BootBank"), "3");
    EXPECT_EQ(Stored(store, "Main/LoadCode"), "False");
    EXPECT_EQ(Stored(store, "Main/SaveMod16"), "True");
    EXPECT_EQ(Stored(store, "Main/SaveEnd"), "7FFF");
    EXPECT_EQ(Stored(store, "Main/SaveAddress"), "0");
    EXPECT_EQ(Stored(store, "Main/ResetAddress"), "F000");
    EXPECT_EQ(Stored(store, "Main/CommonStart"), "E0");
    EXPECT_EQ(Stored(store, "Main/CommonEnd"), "FA");
    EXPECT_EQ(Stored(store, "Main/InstructionSet"), "<missing>") << "only the unload writes the options";

    NavoSystem back(store);
    ReadAll(back);
    EXPECT_EQ(back.M.Goto.Address, "0100");
    EXPECT_EQ(back.M.Goto.Bank, "2");
    EXPECT_EQ(back.Settings.BootSector, 0x1Au);
    EXPECT_EQ(back.Settings.BootBank, 3);
    EXPECT_FALSE(back.LoadSave.LoadCode);
    EXPECT_EQ(back.LoadSave.SaveEnd, 0x7FFF);
    EXPECT_EQ(back.Settings.ResetAddress, 0xF000u);
    EXPECT_EQ(back.M.Mem.CommonStart, 0xE0);
}

TEST(MainSettingsTable, UnloadWritesOptionsAndConsoleTypesAndADialogItsOneKey) {
    FakePlatform store;
    NavoSystem sys(store);
    sys.ApplyMainSettings();
    sys.Io.Devices.ConsoleTypes[0] = 2;
    sys.Io.Devices.ConsoleTypes[15] = 6;
    sys.Io.Router.SelectCPU(InstructionSet8080);
    sys.Disks.Options.DiskClockCompare = 4;
    sys.Drops.Naming.DropFor = 3;
    sys.Disks.SelectDiskDebugMode(true);
    sys.SaveSettingsAtExit();
    EXPECT_EQ(Stored(store, "Devices/ConsoleType0"), "2");
    EXPECT_EQ(Stored(store, "Devices/ConsoleType15"), "6");
    EXPECT_EQ(Stored(store, "Devices/ConsoleType7"), "0");
    EXPECT_EQ(Stored(store, "Main/InstructionSet"), "1");
    EXPECT_EQ(Stored(store, "Main/UseZilogNmemonics"), "True");
    EXPECT_EQ(Stored(store, "Disk/DiskClockCompare"), "4");
    EXPECT_EQ(Stored(store, "DropZone/DropFor"), "3");
    EXPECT_EQ(Stored(store, "Main/DiskDebugMode"), "<missing>") << "debug mode is never stored";
    EXPECT_EQ(Stored(store, "Main/Top"), "<missing>") << "no place to keep";
    EXPECT_EQ(Stored(store, "Devices/MaxCRTs"), "<missing>") << "its dialog writes it";
    EXPECT_EQ(Stored(store, "Main/ExecutionAddress"), "<missing>") << "only its Save group writes it";

    NavoSystem back(store);
    ReadAll(back);
    EXPECT_EQ(back.Io.Devices.ConsoleTypes[15], 6);
    EXPECT_EQ(back.M.InstructionSet, InstructionSet8080);
    EXPECT_EQ(back.Disks.Options.DiskClockCompare, 4);
    EXPECT_EQ(back.Drops.Naming.DropFor, 3);

    sys.M.TStatesPer1us = 8;  // as the CPU speed dialog sets it
    EXPECT_TRUE(sys.WriteMainSetting("Devices", "MHZ"));
    EXPECT_EQ(Stored(store, "Devices/MHZ"), "8");
    EXPECT_FALSE(sys.WriteMainSetting("Main", "MHZ")) << "a key is found in its own section";
    EXPECT_FALSE(sys.WriteMainSetting("Devices", "NoSuchKey"));
}

TEST(MainSettingsTable, UnreadableValuesFallBack) {
    FakePlatform store;
    store.WriteSetting("Main", "BootSector", "6G");       // not hexadecimal: 0
    store.WriteSetting("Main", "BootLength", "12345");    // five digits: 0
    store.WriteSetting("Main", "SaveEnd", " ffff ");      // either case, blanks ignored
    store.WriteSetting("Main", "CommonStart", "1FF");     // too big for a page: default
    store.WriteSetting("Main", "SaveMod16", "banana");    // not a Boolean: default True
    store.WriteSetting("Main", "LoadSymbols", "0");       // a number reads as a Boolean
    store.WriteSetting("Drives", "MaxDrives", "four");    // not a number: default 4
    store.WriteSetting("Devices", "MainListenPort", "99999999999");  // too big: default 23
    store.WriteSetting("Devices", "MaxCRTs", "+-5");      // two signs: default 8
    store.WriteSetting("Devices", "ConsoleType2", "- 2"); // a blank after the sign: default 0
    store.WriteSetting("Main", "InstructionSet", "7");    // any CPU but 1 is the Z80
    store.WriteSetting("DropZone", "DropFor", "9");       // outside 0 to 4: 2
    store.WriteSetting("Disk", "DiskClockCompare", "-1"); // outside 0 to 4: 1
    NavoSystem sys(store);
    ReadAll(sys);
    EXPECT_EQ(sys.Settings.BootSector, 0u);
    EXPECT_EQ(sys.Settings.BootLength, 0u);
    EXPECT_EQ(sys.LoadSave.SaveEnd, 0xFFFF);
    EXPECT_EQ(sys.M.Mem.CommonStart, 0xC0);
    EXPECT_TRUE(sys.LoadSave.SaveMod16);
    EXPECT_FALSE(sys.LoadSave.LoadSymbols);
    EXPECT_EQ(sys.Disks.MaxDrives(), 4);
    EXPECT_EQ(sys.NetPorts.MainListenPort, 23);
    EXPECT_EQ(sys.Settings.MaxCRTs, 8);
    EXPECT_EQ(sys.Io.Devices.ConsoleTypes[2], 0);
    EXPECT_EQ(sys.M.InstructionSet, InstructionSetZ80);
    EXPECT_EQ(sys.Drops.Naming.DropFor, 2);
    EXPECT_EQ(sys.Disks.Options.DiskClockCompare, 1);
}

}  // namespace
}  // namespace navo

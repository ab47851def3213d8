// Reading and writing the main settings through the host's store: defaults of a first
// start, value forms, and what unreadable stored texts turn into.
#include <gtest/gtest.h>

#include "core/headless_platform.h"
#include "core/main_settings.h"
#include "core/settings_values.h"

namespace navo {
namespace {

class StoreForTest : public HeadlessPlatform {
public:
    const auto& Values() const { return settings_; }
    std::string Value(const std::string& sectionKey) const {
        const auto it = settings_.find(sectionKey);
        return it == settings_.end() ? "<missing>" : it->second;
    }
};

void ReadAll(Platform& host, MainSettings& s) {
    GetMainSettings(host, s);
    GetCoMemSettings(host, s);
    GetGotoSettings(host, s);
    GetBootSettings(host, s);
    GetLoadSettings(host, s);
    GetResetSettings(host, s);
    GetConsoleTypeSettings(host, s);
}

TEST(MainSettings, AnEmptyStoreGivesTheFirstStartValues) {
    StoreForTest store;
    MainSettings s;
    s.ExecutionAddress = "junk";
    s.BootSector = 99;
    s.CommonEnd = 1;
    s.MaxDrives = 9;
    s.ConsoleTypes[3] = 2;
    ReadAll(store, s);
    EXPECT_EQ(s.ExecutionAddress, "100");
    EXPECT_EQ(s.ExecutionBank, "0");
    EXPECT_EQ(s.BootSector, 6u);
    EXPECT_EQ(s.BootLength, 1u);
    EXPECT_EQ(s.BootLoadAddress, 0x100u);
    EXPECT_EQ(s.BootExecAddress, 0x100u);
    EXPECT_EQ(s.LoadAddress, 0x100u);
    EXPECT_EQ(s.SaveAddress, 0u);
    EXPECT_EQ(s.SaveEnd, 0xFFFFu);
    EXPECT_EQ(s.ResetAddress, 0u);
    EXPECT_EQ(s.CommonStart, 0xC0);
    EXPECT_EQ(s.CommonEnd, 0xFA);
    EXPECT_EQ(s.InstructionSet, 0);
    EXPECT_TRUE(s.UseZilogMnemonics);
    EXPECT_EQ(s.MaxDrives, 4);
    EXPECT_EQ(s.MaxCRTs, 8);
    EXPECT_EQ(s.BaseListenPort, 30000);
    EXPECT_EQ(s.MainListenPort, 23);
    EXPECT_EQ(s.DropFor, 2);
    EXPECT_EQ(s.DiskClockCompare, 1);
    EXPECT_TRUE(s.Disk250eq300);
    EXPECT_FALSE(s.DiskDebugMode);
    EXPECT_EQ(s.ConsoleTypes[3], 0);
    EXPECT_TRUE(store.Values().empty()) << "reading writes nothing";
    EXPECT_TRUE(s == MainSettings{}) << "the table's defaults are the variables' first values";
}

TEST(MainSettings, SaveGroupsWriteTheirKeysInTheirForms) {
    StoreForTest store;
    MainSettings s;
    s.ExecutionAddress = "0100";
    s.ExecutionBank = "2";
    s.BootSector = 0x1A;
    s.BootBank = 3;
    s.LoadCode = false;
    s.SaveEnd = 0x7FFF;
    s.ResetAddress = 0xF000;
    s.CommonStart = 0xE0;
    SaveGotoSettings(store, s);
    SaveBootSettings(store, s);
    SaveLoadSettings(store, s);
    SaveResetSettings(store, s);
    SaveCoMemSettings(store, s);
    EXPECT_EQ(store.Value("Main/ExecutionAddress"), "0100");
    EXPECT_EQ(store.Value("Main/ExecutionBank"), "2");
    EXPECT_EQ(store.Value("Main/BootSector"), "1A");
    EXPECT_EQ(store.Value("Main/BootBank"), "3");
    EXPECT_EQ(store.Value("Main/LoadCode"), "False");
    EXPECT_EQ(store.Value("Main/SaveMod16"), "True");
    EXPECT_EQ(store.Value("Main/SaveEnd"), "7FFF");
    EXPECT_EQ(store.Value("Main/SaveAddress"), "0");
    EXPECT_EQ(store.Value("Main/ResetAddress"), "F000");
    EXPECT_EQ(store.Value("Main/CommonStart"), "E0");
    EXPECT_EQ(store.Value("Main/CommonEnd"), "FA");

    MainSettings back;
    ReadAll(store, back);
    EXPECT_EQ(back.ExecutionAddress, "0100");
    EXPECT_EQ(back.BootSector, 0x1Au);
    EXPECT_EQ(back.BootBank, 3);
    EXPECT_FALSE(back.LoadCode);
    EXPECT_EQ(back.SaveEnd, 0x7FFFu);
    EXPECT_EQ(back.ResetAddress, 0xF000u);
    EXPECT_EQ(back.CommonStart, 0xE0);
}

TEST(MainSettings, UnloadWritesOptionsAndConsoleTypes) {
    StoreForTest store;
    MainSettings s;
    s.ConsoleTypes[0] = 2;
    s.ConsoleTypes[15] = 6;
    s.InstructionSet = 1;
    s.DiskClockCompare = 4;
    s.DropFor = 3;
    s.DiskDebugMode = true;
    SaveUnloadSettings(store, s);
    EXPECT_EQ(store.Value("Devices/ConsoleType0"), "2");
    EXPECT_EQ(store.Value("Devices/ConsoleType15"), "6");
    EXPECT_EQ(store.Value("Devices/ConsoleType7"), "0");
    EXPECT_EQ(store.Value("Main/InstructionSet"), "1");
    EXPECT_EQ(store.Value("Main/UseZilogNmemonics"), "True");
    EXPECT_EQ(store.Value("Disk/DiskClockCompare"), "4");
    EXPECT_EQ(store.Value("DropZone/DropFor"), "3");
    EXPECT_EQ(store.Value("Main/DiskDebugMode"), "<missing>") << "debug mode is never stored";
    EXPECT_EQ(store.Value("Main/Top"), "<missing>") << "no place to keep";
    EXPECT_EQ(store.Value("Devices/MaxCRTs"), "<missing>") << "its dialog writes it";

    MainSettings back;
    ReadAll(store, back);
    EXPECT_EQ(back.ConsoleTypes[15], 6);
    EXPECT_EQ(back.InstructionSet, 1);
    EXPECT_EQ(back.DiskClockCompare, 4);
    EXPECT_EQ(back.DropFor, 3);
}

TEST(MainSettings, UnreadableValuesFallBack) {
    StoreForTest store;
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
    MainSettings s;
    ReadAll(store, s);
    EXPECT_EQ(s.BootSector, 0u);
    EXPECT_EQ(s.BootLength, 0u);
    EXPECT_EQ(s.SaveEnd, 0xFFFFu);
    EXPECT_EQ(s.CommonStart, 0xC0);
    EXPECT_TRUE(s.SaveMod16);
    EXPECT_FALSE(s.LoadSymbols);
    EXPECT_EQ(s.MaxDrives, 4);
    EXPECT_EQ(s.MainListenPort, 23);
    EXPECT_EQ(s.MaxCRTs, 8);
    EXPECT_EQ(s.ConsoleTypes[2], 0);
    EXPECT_EQ(s.InstructionSet, 0);
    EXPECT_EQ(s.DropFor, 2);
    EXPECT_EQ(s.DiskClockCompare, 1);
}

TEST(SettingsValues, ConvertBooleansNumbersAndHex) {
    EXPECT_EQ(BoolSettingText(true), "True");
    EXPECT_EQ(BoolSettingText(false), "False");
    EXPECT_EQ(ParseBoolSetting("TRUE"), true);
    EXPECT_EQ(ParseBoolSetting("false"), false);
    EXPECT_EQ(ParseBoolSetting("-1"), true);
    EXPECT_EQ(ParseBoolSetting("yes"), std::nullopt);
    EXPECT_EQ(ParseDecimalSetting(" -12 "), -12);
    EXPECT_EQ(ParseDecimalSetting("+7"), 7);
    EXPECT_EQ(ParseDecimalSetting("1.5"), std::nullopt);
    EXPECT_EQ(ParseDecimalSetting("+-5"), std::nullopt);
    EXPECT_EQ(ParseDecimalSetting("-+5"), std::nullopt);
    EXPECT_EQ(ParseDecimalSetting("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(ParseDecimalSetting("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseDecimalSetting(""), std::nullopt);
    EXPECT_EQ(HexSettingText(0x100), "100");
    EXPECT_EQ(HexSettingText(0), "0");
    EXPECT_EQ(ParseHexSetting("000"), 0u);
    EXPECT_EQ(ParseHexSetting("c0"), 0xC0u);
    EXPECT_EQ(ParseHexSetting(""), 0u);
    EXPECT_EQ(ParseHexSetting("-1"), 0u);
}

}  // namespace
}  // namespace navo

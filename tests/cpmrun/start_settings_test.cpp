// navo and navo-cpmrun start from the same stored main settings to the same machine. The
// keys come from the main settings table itself: every key that a group read at start-up
// reads (all but the console types and the window's place, which navo's window reads and
// navo-cpmrun's options replace), and the map and unused-port keys of "IO". Each is stored
// unlike its default in one profile's INI file and read back from the live machine after
// navo's start-up (its main window loaded off screen, as the program starts) and after
// navo-cpmrun's (its session in-process, given that file with --settings), in the key's own
// form, so that either machine must hold the stored value. A key the table reads that has
// no way back here fails, and so does one whose row is not bound to the machine.

#include <QSettings>

#include <algorithm>
#include <string>
#include <vector>

#include "core/settings_values.h"
#include "core/util/number_format.h"
#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "mainwindow/ui/qt_settings_store.h"
#include "system/main_settings_table.h"
#include "testkit/fake_platform.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

std::string Dec(int64_t value) { return std::to_string(value); }
std::string Hex(int32_t value) { return HexPlain(value); }
std::string Bool(bool value) { return BoolSettingText(value); }

struct StoredKey {
    const char* Key;     // "Section/Key"
    const char* Stored;  // its text in the store, unlike the default
    std::string (*Read)(NavoSystem&);  // the machine's value, in the key's form
};

// The processor, the common start and the map as a guest reads them: ports C2h, C1h, C3h.
const StoredKey kKeys[] = {
    {"Main/InstructionSet", "1", [](NavoSystem& s) { return Dec(s.Io.Native.NavoIn(0xC2)); }},
    {"Main/CommonStart", "80", [](NavoSystem& s) { return Hex(s.Io.Native.NavoIn(0xC1)); }},
    {"Main/CommonEnd", "F0", [](NavoSystem& s) { return Hex(static_cast<int32_t>(s.M.Mem.CommonEndAddress() / 256)); }},
    {"IO/SystemIOmap", "5", [](NavoSystem& s) { return Dec(s.Io.Native.NavoIn(0xC3)); }},
    {"IO/UnusedPortValue", "0", [](NavoSystem& s) { return Dec(s.Io.Router.UnusedPortValue); }},
    {"Main/D80ideIOWaitEnabled", "False", [](NavoSystem& s) { return Bool(s.Io.Wait.D80ideIOWaitEnabled); }},
    {"Main/UseZilogNmemonics", "False", [](NavoSystem& s) { return Bool(s.Disasm.UseZilogMnemonics); }},
    {"Main/DisplayTitleOnly", "False", [](NavoSystem& s) { return Bool(s.Settings.DisplayTitleOnly); }},
    {"Main/DisplayDiskFormats", "False", [](NavoSystem& s) { return Bool(s.Settings.DisplayDiskFormats); }},
    {"Main/DisplayDiskErrMsg", "False", [](NavoSystem& s) { return Bool(s.Disks.Options.DisplayDiskErrMsg); }},
    {"Main/DiskDebugMode", "True", [](NavoSystem& s) { return Bool(s.Disks.Options.DiskDebugMode); }},
    {"Drives/MaxDrives", "6", [](NavoSystem& s) { return Dec(s.Disks.MaxDrives()); }},
    {"Disk/OldLogin", "True", [](NavoSystem& s) { return Bool(s.Disks.Options.OldLogin); }},
    {"Disk/UseRQDiskSecForLogin", "True", [](NavoSystem& s) { return Bool(s.Disks.Options.UseRQDiskSecForLogin); }},
    {"Disk/DiskClockCompare", "4", [](NavoSystem& s) { return Dec(s.Disks.Options.DiskClockCompare); }},
    {"Disk/Disk250eq300", "False", [](NavoSystem& s) { return Bool(s.Disks.Options.Disk250eq300); }},
    {"Disk/DiskAllow5inchHDClock", "True", [](NavoSystem& s) { return Bool(s.Disks.Options.DiskAllow5inchHDClock); }},
    {"DropZone/DropFor", "4", [](NavoSystem& s) { return Dec(s.Drops.Naming.DropFor); }},
    {"Devices/MaxCRTs", "12", [](NavoSystem& s) { return Dec(s.Settings.MaxCRTs); }},
    {"Devices/BaseListenPort", "31000", [](NavoSystem& s) { return Dec(s.NetPorts.BaseListenPort); }},
    {"Devices/MainListenPort", "2323", [](NavoSystem& s) { return Dec(s.NetPorts.MainListenPort); }},
    {"Devices/ListenAddress", "127.0.0.2", [](NavoSystem& s) { return s.NetPorts.ListenAddress; }},
    {"Main/ExecutionAddress", "1234", [](NavoSystem& s) { return s.M.Goto.Address; }},
    {"Main/ExecutionBank", "2", [](NavoSystem& s) { return s.M.Goto.Bank; }},
    {"Main/LoadAddress", "200", [](NavoSystem& s) { return Hex(s.LoadSave.LoadAddress); }},
    {"Main/LoadBank", "1", [](NavoSystem& s) { return Hex(s.LoadSave.LoadBank); }},
    {"Main/SaveAddress", "300", [](NavoSystem& s) { return Hex(s.LoadSave.SaveAddress); }},
    {"Main/SaveBank", "2", [](NavoSystem& s) { return Hex(s.LoadSave.SaveBank); }},
    {"Main/SaveEnd", "3FF", [](NavoSystem& s) { return Hex(s.LoadSave.SaveEnd); }},
    {"Main/SaveMod16", "False", [](NavoSystem& s) { return Bool(s.LoadSave.SaveMod16); }},
    {"Main/LoadSymbols", "False", [](NavoSystem& s) { return Bool(s.LoadSave.LoadSymbols); }},
    {"Main/LoadCode", "False", [](NavoSystem& s) { return Bool(s.LoadSave.LoadCode); }},
    {"Main/BootSector", "3", [](NavoSystem& s) { return Hex(static_cast<int32_t>(BootValuesOf(s.Settings).BootSector)); }},
    {"Main/BootLength", "2", [](NavoSystem& s) { return Hex(static_cast<int32_t>(BootValuesOf(s.Settings).BootLength)); }},
    {"Main/BootLoadAddress", "E000",
     [](NavoSystem& s) { return Hex(static_cast<int32_t>(BootValuesOf(s.Settings).BootLoadAddress)); }},
    {"Main/BootExecAddress", "E010",
     [](NavoSystem& s) { return Hex(static_cast<int32_t>(BootValuesOf(s.Settings).BootExecAddress)); }},
    {"Main/BootBank", "1", [](NavoSystem& s) { return Hex(BootValuesOf(s.Settings).BootBank); }},
    {"Main/ResetAddress", "F000", [](NavoSystem& s) { return Hex(static_cast<int32_t>(s.Settings.ResetAddress)); }},
    {"Main/ResetBank", "3", [](NavoSystem& s) { return Hex(s.Settings.ResetBank); }},
};

// "Section/Key" of every row of the main settings table that start-up reads.
std::vector<std::string> KeysReadAtStart() {
    FakePlatform host;
    NavoSystem sys(host);
    std::vector<std::string> keys;
    for (const SettingsField& row : MainSettingsFields(sys)) {
        const auto group = static_cast<SettingsRead>(row.GroupNumber());
        if (group == SettingsRead::ConsoleTypes || group == SettingsRead::Position || group == SettingsRead::Never)
            continue;
        keys.push_back(std::string(row.Section()) + "/" + std::string(row.Key()));
    }
    return keys;
}

class StartSettingsTest : public ::testing::Test {
protected:
    // Stores every key of the table under the profile; returns the profile's INI file.
    static std::string StoreTable(const char* profile) {
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"),
                      QtSettingsStore::ApplicationName(profile));
        for (const StoredKey& k : kKeys) ini.setValue(QString::fromLatin1(k.Key), QString::fromLatin1(k.Stored));
        ini.sync();
        return ini.fileName().toStdString();
    }
    // navo-cpmrun's start-up with these options, in-process and without a program.
    static int StartCpmrun(cpmrun::Session& session, std::vector<std::string> words) {
        cpmrun::OptionTable options;
        cpmrun::AddAllOptions(options, session);
        words.push_back("--no-run");
        const std::string error = options.Parse(session, words);
        EXPECT_EQ(error, "");
        return cpmrun::RunSession(session);
    }

    SettingsFolder folder;
};

// Every key start-up reads has a stored text here that differs from what a first start
// gives, so that a key not applied cannot pass by chance.
TEST_F(StartSettingsTest, EveryKeyTheTableReadsAtStartIsStoredUnlikeItsDefault) {
    FakePlatform empty;
    NavoSystem first(empty);
    first.ApplyMainSettings();
    const std::vector<std::string> keys = KeysReadAtStart();
    EXPECT_EQ(keys.size(), std::size(kKeys) - 2) << "the table's keys, and the two of IO";
    for (const std::string& key : keys) {
        const auto* k = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const StoredKey& c) { return c.Key == key; });
        if (k == std::end(kKeys)) {
            ADD_FAILURE() << key << " is read at start but not checked here";
            continue;
        }
        EXPECT_NE(k->Read(first), k->Stored) << key;
    }
}

TEST_F(StartSettingsTest, NavoAndCpmrunApplyEveryStoredKeyAlike) {
    const std::string ini = StoreTable("TEST");
    Program navo("TEST");
    cpmrun::Session run;
    ASSERT_EQ(StartCpmrun(run, {"--settings", ini}), 0);
    for (const StoredKey& k : kKeys) {
        EXPECT_EQ(k.Read(navo.sys), k.Stored) << "navo: " << k.Key;
        EXPECT_EQ(k.Read(run.System), k.Stored) << "navo-cpmrun: " << k.Key;
    }
}

// An option names a value for this run over the stored one; what it does not name stays
// as stored (the load bank of --load-address without "/B").
TEST_F(StartSettingsTest, ACommandLineOptionOverridesTheStoredValue) {
    const std::string ini = StoreTable("TEST");
    cpmrun::Session run;
    ASSERT_EQ(StartCpmrun(run, {"--settings", ini, "--cpu", "z80", "--io-map", "3", "--load-address", "400"}), 0);
    EXPECT_EQ(run.Io.Native.NavoIn(0xC2), InstructionSetZ80);
    EXPECT_EQ(run.Io.Native.NavoIn(0xC3), 3);
    EXPECT_EQ(run.System.LoadSave.LoadAddress, 0x400);
    EXPECT_EQ(run.System.LoadSave.LoadBank, 1);
}

}  // namespace
}  // namespace navo::testing

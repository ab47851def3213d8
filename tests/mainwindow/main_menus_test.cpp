// The main window's menu bar, off screen: every item that exists, with its caption and
// objectName, in order; the disk options' selectors with their check marks; "250=300"
// usable exactly under "Rational"; the Drive Properties captions; the processor item a
// guest switches through the native map.
#include <QMenuBar>

#include <algorithm>
#include <string>
#include <vector>

#include "ioconfig/ui/ioconfig_windows.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

// One line per visible item: its caption (accelerator marks removed) and objectName, a
// submenu's items indented under it, "-" for a separator.
void Walk(const QMenu* menu, const std::string& indent, std::vector<std::string>& out) {
    for (QAction* a : menu->actions()) {
        if (!a->isVisible()) continue;
        if (a->isSeparator()) {
            out.push_back(indent + "-");
            continue;
        }
        const QString name = a->menu() != nullptr ? a->menu()->objectName() : a->objectName();
        out.push_back(indent + QString(a->text()).remove('&').toStdString() + " = " + name.toStdString());
        if (a->menu() != nullptr) Walk(a->menu(), indent + "  ", out);
    }
}

std::vector<std::string> MenuBar(MainWindow& w) {
    std::vector<std::string> out;
    for (QAction* top : w.menuBar()->actions()) {
        out.push_back(QString(top->text()).remove('&').toStdString() + " = " + top->menu()->objectName().toStdString());
        Walk(top->menu(), "  ", out);
    }
    return out;
}

TEST(MainMenusTest, EveryItemWithItsCaptionAndNameInOrder) {
    SettingsFolder folder;
    Program p("TEST");
    // The I/O configuration windows add their items as the program starts.
    IoConfigWindows ioConfig(*p.window, p.m, p.io, nullptr, nullptr,
                             {[](std::string_view, std::string_view) { return std::string(); },
                              [] { return std::string(); }, [] { return 4; }});
    // The items whose windows exist; the Run menu belongs to the front panel.
    const std::vector<std::string> expected = {
        "File = mnuFile",
        "  Load Memory... = mnuLoadMemory",
        "  Load As ROM ... = mnuLoadAsROM",
        "  Save Memory ... = mnuSaveMemory",
        "  -",
        "  Load I/O Port ReMap ... = mnuLoadIOremap",
        "  Save I/O Port ReMap ... = mnuSaveIOremap",
        "  -",
        "  Load Interrupt Assignments ... = mnuLoadInterruptAssignments",
        "  Load Interrupt Reset Values ... = mnuLoadInterruptResetValues",
        "  -",
        "  Clear Memory = mnuClearMemory",
        "  Clear I/O Port ReMap = mnuClearIORemap",
        "  -",
        "  Load Data Definition ... = mnuLoadDad",
        "  Save Data Definition ... = mnuSaveDAD",
        "  -",
        "  Exit = mnuFileExit",
        "Run = mnuRun",
        "  Run = mnuRunStep",
        "Disks = mnuDisks",
        "  Tools and Options = mnuDiskTools",
        "    Create New Image ... = mnuNewDisk",
        "    -",
        "    Display Full Paths = mnuDispPath",
        "    Display Disk Format = mnuDisplayDiskFormats",
        "    Display Disk Error Messages = mnuDisplayDiskErrMsg",
        "    -",
        "    Old Login Method = mnuOldLogin",
        "    Use Requested Sector for Login = mnuUseRQDiskSecForLogin",
        "    -",
        "    Select Disk Clock Compare = mnuClockCompare",
        "      Don't Care = mnuClockKind0",
        "      Exact Match Only = mnuClockKind1",
        "      Request 3,5,8 Matches any Suitable Kind = mnuClockKind2",
        "      Disk Kind 3,5,8 Matches any Suitable Request = mnuClockKind3",
        "      Rational = mnuClockKind4",
        "      -",
        "      Allow 5 inch HD Clock = mnuDiskAllow5inchHDClock",
        "      250=300 = mnu250eq300",
        "    -",
        "    Debug Mode = mnuDiskDebugMode",
        "    -",
        "    Max Drives ... = mnuMaxDrives",
        "  Drive Properties = mnuDriveProps",
        "    A: = mnuRD1",
        "    B: = mnuRD2",
        "    C: = mnuRD3",
        "    D: = mnuRD4",
        "  -",
        "  A: = mnuDisk1",
        "  B: = mnuDisk2",
        "  C: = mnuDisk3",
        "  D: = mnuDisk4",
        "  -",
        "  Dload to Emulator = mnuDiskINP",
        "  Uload to Host = mnuDiskOUT",
        "Devices = mnuDevices",
        "  Configure = mnuConfigure",
        "    I/O Devices Assignments... = mnuIOconfig",
        "    -",
        "    Interrupt Assignments and Reset Values ... = mnuConfigInterrupts",
        "    -",
        "    Remap IO Ports ... = mnuRemapIO",
        "    -",
        "    Max CRTs ... = mnuMaxCRTs",
        "    -",
        "    Main Network Server = mnuTelNetServer",
        "      Restart/Start = mnuReStartTelNetServer",
        "      Stop = mnuStopTelNetServer",
        "      -",
        "      Set Main Server Port ... = mnuMainListenPort",
        "  -",
        "  Generic Devices ... = mnuConsoles",
        "  -",
        "  Cassette Tape = mnuCassette",
        "Tools = mnuTools",
        "  Hex Display ... = mnuToolsDisplay",
        "  Break Points ... = mnuToolsBP",
        "  Trace Table ... = mnuToolsTrace",
        "  Lights and Switches ... = mnuLS",
        "  Debug Console ... = mnuDebugConsole",
        "Options = mnuOptions",
        "  Common Memory Setting ... = mnuSetCoMemSetting",
        "  Reset Settings ... = mnuSetResetSettings",
        "  Boot Settings ... = mnuSetBootSettings",
        "  Load/Save Settings ... = mnuSetLoadSettings",
        "  -",
        "  DropZone Format = mnuDropZoneFor",
        "    Generic = mnuDropFor0",
        "    CPM 1 = mnuDropFor1",
        "    CPM 2 = mnuDropFor2",
        "    CPM3 = mnuDropFor3",
        "    ISIS = mnuDropFor4",
        "  -",
        "  ioWait Enabled (D80IDE or TUART) = mnuD80IDEIOWaitEnabled",
        "  -",
        "  Unused IO Ports return 00 = mnuIOreturn00",
        "  Unused IO Ports return FF = mnuIOreturnFF",
        "  -",
        "  Map0 = mnuMap0",
        "  Map1 = mnuMap1",
        "  Map2 = mnuMap2",
        "  Map3 = mnuMap3",
        "  Map4 = mnuMap4",
        "  Map5 = mnuMap5",
        "  Map6 = mnuMap6",
        "  -",
        "  CPU Speed ... = mnuMHZ",
        "  -",
        "  Instruction Set Z80 = mnuISZ80",
        "  Instruction Set I8080 = mnuIS8080",
        "  -",
        "  Use Zilog Mnemonics = mnuUseZilogNmemonics",
        "Save = mnuSaveSettings",
        "  Save Common Memory Setting = mnuSaveCoMemSettings",
        "  Save Reset Settings = mnuSaveResetSettings",
        "  Save Boot Settings = mnuSaveBootSettings",
        "  Save Load/Save Settings = mnuSaveLoadSettings",
        "  Save Goto Settings = mnuSaveGotoSettings",
        "  Save Drive Properties = mnuSaveDriveProps",
        "  Save All = mnuSaveAll",
        "Help = mnuHelp",
        "  Contents ... = mnuHelpContents",
        "  Index ... = mnuHelpIndex",
        "  -",
        "  Help on Help... = mnuHelpHelp",
        "  -",
        "  About ... = mnuHelpAbout",
    };
    EXPECT_EQ(MenuBar(*p.window), expected);

    // The check marks of a new profile (the map is the I/O settings' default).
    std::vector<std::string> checked;
    for (QAction* a : p.window->findChildren<QAction*>())
        if (a->isChecked()) checked.push_back(a->objectName().toStdString());
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ(checked, (std::vector<std::string>{"mnu250eq300", "mnuClockKind1", "mnuD80IDEIOWaitEnabled",
                                                 "mnuDisplayDiskErrMsg", "mnuDisplayDiskFormats", "mnuDropFor2",
                                                 "mnuIOreturnFF", "mnuISZ80", "mnuMap2", "mnuUseZilogNmemonics"}));
}

TEST(MainMenusTest, ClockCompareAndDiskOptionsSetVariableAndCheckMarkTogether) {
    SettingsFolder folder;
    Program p("TEST");
    const MainMenus& mm = p.window->Menus();
    DiskOptions& o = p.window->DiskSide().Disks().Options;
    // The stored default: "Exact Match Only", "250=300" greyed.
    EXPECT_EQ(o.DiskClockCompare, 1);
    EXPECT_TRUE(mm.mnuClockKind[1]->isChecked());
    emit mm.mnuDisks->aboutToShow();
    EXPECT_FALSE(mm.mnu250eq300->isEnabled());
    mm.mnuClockKind[4]->trigger();
    EXPECT_EQ(o.DiskClockCompare, 4);
    emit mm.mnuDisks->aboutToShow();
    EXPECT_TRUE(mm.mnu250eq300->isEnabled());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mm.mnuClockKind[static_cast<std::size_t>(i)]->isChecked(), i == 4) << i;
    // A clock item acts even when it is already checked.
    mm.mnuClockKind[4]->trigger();
    EXPECT_TRUE(mm.mnuClockKind[4]->isChecked());
    mm.mnuClockKind[0]->trigger();
    EXPECT_EQ(o.DiskClockCompare, 0);
    EXPECT_FALSE(mm.mnu250eq300->isEnabled());
    mm.mnu250eq300->trigger();  // greyed: no effect
    EXPECT_TRUE(o.Disk250eq300);

    mm.mnuClockKind[4]->trigger();
    mm.mnu250eq300->trigger();
    EXPECT_FALSE(o.Disk250eq300);
    EXPECT_FALSE(mm.mnu250eq300->isChecked());
    mm.mnuDiskAllow5inchHDClock->trigger();
    EXPECT_TRUE(o.DiskAllow5inchHDClock);
    mm.mnuOldLogin->trigger();
    mm.mnuUseRQDiskSecForLogin->trigger();
    EXPECT_TRUE(o.OldLogin);
    EXPECT_TRUE(o.UseRQDiskSecForLogin);

    // They are kept in the profile when the window closes.
    p.window->close();
    Program again("TEST");
    const DiskOptions& kept = again.window->DiskSide().Disks().Options;
    EXPECT_EQ(kept.DiskClockCompare, 4);
    EXPECT_FALSE(kept.Disk250eq300);
    EXPECT_TRUE(kept.DiskAllow5inchHDClock);
    EXPECT_TRUE(kept.OldLogin);
    EXPECT_TRUE(again.window->Menus().mnuClockKind[4]->isChecked());
    EXPECT_FALSE(again.window->Menus().mnu250eq300->isChecked());
    EXPECT_TRUE(again.window->Menus().mnuOldLogin->isChecked());
}

TEST(MainMenusTest, DrivePropertiesCaptionsFollowDisplayDiskFormat) {
    SettingsFolder folder;
    Program p("TEST");
    const MainMenus& mm = p.window->Menus();
    DriveRecord& a = p.window->DiskSide().Disks().Drives[1];
    DriveRecord& b = p.window->DiskSide().Disks().Drives[2];
    a.DiskFormatName = "One";
    a.FormatType = FormatHomogeneous;
    b.DiskFormatName = "Zoned";
    b.FormatType = FormatHeterogeneous;
    b.SectorsPerTrack0 = 26, b.SectorsPerSystemTrack = 50, b.SectorsPerTrack = 51;
    b.LogSecSizeTrack0 = 128, b.LogSecSizeSystemTrack = 256, b.LogSecSize = 512;
    ASSERT_TRUE(mm.mnuDisplayDiskFormats->isChecked());
    emit mm.mnuDriveProps->aboutToShow();
    EXPECT_EQ(mm.mnuRD[0]->text(), "A: One - hds=2; cyl=80; LSPT=72; LSCTsz=128; Ord=0; ORide=False ...");
    EXPECT_EQ(mm.mnuRD[1]->text(), "B: Zoned - hds=2; cyl=80; LSPT=26,50,51; LSCTsz=128,256,512; Ord=0; ORide=False ...");
    mm.mnuDisplayDiskFormats->trigger();
    emit mm.mnuDriveProps->aboutToShow();
    EXPECT_EQ(mm.mnuRD[0]->text(), "A: One ...");
    EXPECT_EQ(mm.mnuRD[1]->text(), "B: Zoned ...");
}

TEST(MainMenusTest, AGuestSwitchingTheProcessorChecksTheItem) {
    SettingsFolder folder;
    Program p("TEST");
    const MainMenus& mm = p.window->Menus();
    ASSERT_TRUE(mm.mnuISZ80->isChecked());
    p.io.Router.OutPort(0xC2, 1);
    EXPECT_TRUE(mm.mnuIS8080->isChecked());
    EXPECT_FALSE(mm.mnuISZ80->isChecked());
    EXPECT_EQ(p.m.InstructionSet, InstructionSet8080);
    // Choosing the checked item again changes nothing.
    mm.mnuIS8080->trigger();
    EXPECT_TRUE(mm.mnuIS8080->isChecked());
    EXPECT_EQ(p.m.InstructionSet, InstructionSet8080);
}

}  // namespace
}  // namespace navo::testing

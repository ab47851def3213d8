#include "mainwindow/ui/main_menus.h"

namespace navo {

namespace {

QMenu* Menu(QMenuBar* bar, const char* title, const char* name) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(title));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu* SubMenu(QMenu* parent, const char* title, const char* name) {
    QMenu* menu = parent->addMenu(QString::fromUtf8(title));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* Item(QMenu* menu, const char* caption, const char* name, bool checkable = false) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

// A row of items: the captions and names of entry 0 to N-1.
template <std::size_t N, typename Caption, typename Name>
std::array<QAction*, N> Items(QMenu* menu, Caption caption, Name name, bool checkable) {
    std::array<QAction*, N> items{};
    for (std::size_t i = 0; i < N; ++i)
        items[i] = Item(menu, QByteArray(caption(i)).constData(), QByteArray(name(i)).constData(), checkable);
    return items;
}

// A separator at the end of the menu; returns the menu for the entry that follows it.
QMenu* Sep(QMenu* menu) {
    menu->addSeparator();
    return menu;
}

// Present but never shown.
QAction* Hidden(QAction* action) {
    action->setVisible(false);
    action->setEnabled(false);
    return action;
}

QMenu* HiddenSep(QMenu* menu) {
    Hidden(menu->addSeparator());
    return menu;
}

QAction* Invisible(QAction* action) {
    action->setVisible(false);
    return action;
}

QAction* Checked(QAction* action) {
    action->setChecked(true);
    return action;
}

QByteArray Numbered(const char* prefix, std::size_t i) { return prefix + QByteArray::number(static_cast<int>(i)); }

QByteArray DriveLetter(std::size_t i) { return QByteArray(1, static_cast<char>('A' + i)) + ":"; }

}  // namespace

MainMenus::MainMenus(QMenuBar* bar)
    : mnuFile(Menu(bar, "&File", "mnuFile")),
      mnuLoadMemory(Item(mnuFile, "Load Memory...", "mnuLoadMemory")),
      mnuLoadAsROM(Item(mnuFile, "Load As ROM ...", "mnuLoadAsROM")),
      mnuSaveMemory(Item(mnuFile, "Save Memory ...", "mnuSaveMemory")),
      mnuLoadIOremap(Item(Sep(mnuFile), "Load I/O Port ReMap ...", "mnuLoadIOremap")),
      mnuSaveIOremap(Item(mnuFile, "Save I/O Port ReMap ...", "mnuSaveIOremap")),
      mnuClearMemory(Item(Sep(mnuFile), "Clear Memory", "mnuClearMemory")),
      mnuClearIORemap(Item(mnuFile, "Clear I/O Port ReMap", "mnuClearIORemap")),
      mnuLoadDad(Item(Sep(mnuFile), "Load Data Definition ...", "mnuLoadDad")),
      mnuSaveDAD(Item(mnuFile, "Save Data Definition ...", "mnuSaveDAD")),
      mnuSaveMPA(Hidden(Item(Sep(mnuFile), "Save Memory Attributes", "mnuSaveMPA"))),
      mnuLoadMPA(Hidden(Item(mnuFile, "Load Memory Attributes", "mnuLoadMPA"))),
      mnuFileExit(Item(HiddenSep(mnuFile), "Exit", "mnuFileExit")),

      mnuRun(Menu(bar, "&Run", "mnuRun")),
      mnuRunStep(Item(mnuRun, "Run", "mnuRunStep")),

      mnuDisks(Menu(bar, "&Disks", "mnuDisks")),
      mnuDiskTools(SubMenu(mnuDisks, "Tools and Options", "mnuDiskTools")),
      mnuNewDisk(Item(mnuDiskTools, "Create New Image ...", "mnuNewDisk")),
      mnuDispPath(Item(Sep(mnuDiskTools), "Display Full Paths", "mnuDispPath", true)),
      mnuDisplayDiskFormats(Item(mnuDiskTools, "Display Disk Format", "mnuDisplayDiskFormats", true)),
      mnuDisplayDiskErrMsg(Item(mnuDiskTools, "Display Disk Error Messages", "mnuDisplayDiskErrMsg", true)),
      mnuOldLogin(Item(Sep(mnuDiskTools), "Old Login Method", "mnuOldLogin", true)),
      mnuUseRQDiskSecForLogin(
          Item(mnuDiskTools, "Use Requested Sector for Login", "mnuUseRQDiskSecForLogin", true)),
      mnuClockCompare(SubMenu(Sep(mnuDiskTools), "Select Disk Clock Compare", "mnuClockCompare")),
      mnuClockKind(Items<5>(
          mnuClockCompare,
          [](std::size_t i) {
              static constexpr const char* kClockKinds[] = {"Don't Care", "Exact Match Only",
                                                            "Request 3,5,8 Matches any Suitable Kind",
                                                            "Disk Kind 3,5,8 Matches any Suitable Request", "Rational"};
              return kClockKinds[i];
          },
          [](std::size_t i) { return Numbered("mnuClockKind", i); }, true)),
      mnuDiskAllow5inchHDClock(
          Item(Sep(mnuClockCompare), "Allow 5 inch HD Clock", "mnuDiskAllow5inchHDClock", true)),
      mnu250eq300(Item(mnuClockCompare, "250=300", "mnu250eq300", true)),
      mnuDiskDebugMode(Item(Sep(mnuDiskTools), "Debug Mode", "mnuDiskDebugMode", true)),
      mnuMaxDrives(Item(Sep(mnuDiskTools), "Max Drives ...", "mnuMaxDrives")),
      mnuDriveProps(SubMenu(mnuDisks, "Drive Properties", "mnuDriveProps")),
      mnuRD(Items<16>(mnuDriveProps, DriveLetter, [](std::size_t i) { return Numbered("mnuRD", i + 1); }, false)),
      mnuDisk(Items<16>(Sep(mnuDisks), DriveLetter, [](std::size_t i) { return Numbered("mnuDisk", i + 1); },
                        false)),
      mnuDiskINP(Item(Sep(mnuDisks), "Dload to Emulator", "mnuDiskINP")),
      mnuDiskOUT(Item(mnuDisks, "Uload to Host", "mnuDiskOUT")),

      mnuDevices(Menu(bar, "D&evices", "mnuDevices")),
      mnuConfigure(SubMenu(mnuDevices, "Configure", "mnuConfigure")),
      mnuMaxCRTs(Item(mnuConfigure, "Max CRTs ...", "mnuMaxCRTs")),
      mnuTelNetServer(SubMenu(Sep(mnuConfigure), "Main Network Server", "mnuTelNetServer")),
      mnuReStartTelNetServer(Item(mnuTelNetServer, "Restart/Start", "mnuReStartTelNetServer")),
      mnuStopTelNetServer(Item(mnuTelNetServer, "Stop", "mnuStopTelNetServer")),
      mnuMainListenPort(Item(Sep(mnuTelNetServer), "Set Main Server Port ...", "mnuMainListenPort")),
      mnuCassette(Item(Sep(mnuDevices), "Cassette Tape", "mnuCassette", true)),

      mnuTools(Menu(bar, "&Tools", "mnuTools")),
      mnuToolsDisplay(Item(mnuTools, "Hex Display ...", "mnuToolsDisplay", true)),
      mnuToolsBP(Item(mnuTools, "Break Points ...", "mnuToolsBP", true)),
      mnuToolsTrace(Item(mnuTools, "Trace Table ...", "mnuToolsTrace", true)),
      mnuLS(Item(mnuTools, "Lights and Switches ...", "mnuLS", true)),
      mnuDebugConsole(Item(mnuTools, "Debug Console ...", "mnuDebugConsole", true)),

      mnuOptions(Menu(bar, "&Options", "mnuOptions")),
      mnuSetMainProp(Invisible(Item(mnuOptions, "Main Settings ...", "mnuSetMainProp"))),
      mnuSetCoMemSetting(Item(mnuOptions, "Common Memory Setting ...", "mnuSetCoMemSetting")),
      mnuSetResetSettings(Item(mnuOptions, "Reset Settings ...", "mnuSetResetSettings")),
      mnuSetBootSettings(Item(mnuOptions, "Boot Settings ...", "mnuSetBootSettings")),
      mnuSetLoadSettings(Item(mnuOptions, "Load/Save Settings ...", "mnuSetLoadSettings")),
      mnuDropZoneFor(SubMenu(Sep(mnuOptions), "DropZone Format", "mnuDropZoneFor")),
      mnuDropFor(Items<5>(
          mnuDropZoneFor,
          [](std::size_t i) {
              static constexpr const char* kDropForItems[] = {"Generic", "CPM 1", "CPM 2", "CPM3", "ISIS"};
              return kDropForItems[i];
          },
          [](std::size_t i) { return Numbered("mnuDropFor", i); }, true)),
      mnuD80IDEIOWaitEnabled(Checked(
          Item(Sep(mnuOptions), "ioWait Enabled (D80IDE or TUART)", "mnuD80IDEIOWaitEnabled", true))),
      mnuIOreturn00(Item(Sep(mnuOptions), "Unused IO Ports return 00", "mnuIOreturn00", true)),
      mnuIOreturnFF(Item(mnuOptions, "Unused IO Ports return FF", "mnuIOreturnFF", true)),
      mnuMap(Items<kIOMapCount>(
          Sep(mnuOptions), [](std::size_t i) { return Numbered("Map", i); },
          [](std::size_t i) { return Numbered("mnuMap", i); }, true)),
      mnuMHZ(Item(Sep(mnuOptions), "CPU Speed ...", "mnuMHZ")),
      mnuISZ80(Item(Sep(mnuOptions), "Instruction Set Z80", "mnuISZ80", true)),
      mnuIS8080(Item(mnuOptions, "Instruction Set I8080", "mnuIS8080", true)),
      mnuUseZilogNmemonics(Item(Sep(mnuOptions), "Use Zilog Mnemonics", "mnuUseZilogNmemonics", true)),

      mnuSaveSettings(Menu(bar, "&Save", "mnuSaveSettings")),
      mnuSaveMainSettings(Invisible(Item(mnuSaveSettings, "Save Main Settings", "mnuSaveMainSettings"))),
      mnuSaveCoMemSettings(Item(mnuSaveSettings, "Save Common Memory Setting", "mnuSaveCoMemSettings")),
      mnuSaveResetSettings(Item(mnuSaveSettings, "Save Reset Settings", "mnuSaveResetSettings")),
      mnuSaveBootSettings(Item(mnuSaveSettings, "Save Boot Settings", "mnuSaveBootSettings")),
      mnuSaveLoadSettings(Item(mnuSaveSettings, "Save Load/Save Settings", "mnuSaveLoadSettings")),
      mnuSaveGotoSettings(Item(mnuSaveSettings, "Save Goto Settings", "mnuSaveGotoSettings")),
      mnuSaveDriveProps(Item(mnuSaveSettings, "Save Drive Properties", "mnuSaveDriveProps")),
      mnuSaveAll(Item(mnuSaveSettings, "Save All", "mnuSaveAll")),

      mnuHelp(Menu(bar, "&Help", "mnuHelp")),
      mnuHelpContents(Item(mnuHelp, "Contents ...", "mnuHelpContents")),
      mnuHelpIndex(Item(mnuHelp, "Index ...", "mnuHelpIndex")),
      mnuHelpHelp(Item(Sep(mnuHelp), "Help on Help...", "mnuHelpHelp")),
      mnuHelpAbout(Item(Sep(mnuHelp), "About ...", "mnuHelpAbout")) {}

}  // namespace navo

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

}  // namespace

MainMenus BuildMainMenus(QMenuBar* bar) {
    MainMenus m;
    m.mnuFile = Menu(bar, "&File", "mnuFile");
    m.mnuLoadMemory = Item(m.mnuFile, "Load Memory...", "mnuLoadMemory");
    m.mnuLoadAsROM = Item(m.mnuFile, "Load As ROM ...", "mnuLoadAsROM");
    m.mnuSaveMemory = Item(m.mnuFile, "Save Memory ...", "mnuSaveMemory");
    m.mnuFile->addSeparator();
    m.mnuLoadIOremap = Item(m.mnuFile, "Load I/O Port ReMap ...", "mnuLoadIOremap");
    m.mnuSaveIOremap = Item(m.mnuFile, "Save I/O Port ReMap ...", "mnuSaveIOremap");
    m.mnuFile->addSeparator();
    m.mnuClearMemory = Item(m.mnuFile, "Clear Memory", "mnuClearMemory");
    m.mnuClearIORemap = Item(m.mnuFile, "Clear I/O Port ReMap", "mnuClearIORemap");
    m.mnuFile->addSeparator();
    m.mnuLoadDad = Item(m.mnuFile, "Load Data Definition ...", "mnuLoadDad");
    m.mnuSaveDAD = Item(m.mnuFile, "Save Data Definition ...", "mnuSaveDAD");
    m.mnuFile->addSeparator();
    // Present but never shown.
    m.mnuSaveMPA = Item(m.mnuFile, "Save Memory Attributes", "mnuSaveMPA");
    m.mnuLoadMPA = Item(m.mnuFile, "Load Memory Attributes", "mnuLoadMPA");
    QAction* afterMPA = m.mnuFile->addSeparator();
    for (QAction* hidden : {m.mnuSaveMPA, m.mnuLoadMPA, afterMPA}) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    m.mnuFileExit = Item(m.mnuFile, "Exit", "mnuFileExit");

    m.mnuRun = Menu(bar, "&Run", "mnuRun");
    m.mnuRunStep = Item(m.mnuRun, "Run", "mnuRunStep");

    m.mnuDisks = Menu(bar, "&Disks", "mnuDisks");
    m.mnuDiskTools = SubMenu(m.mnuDisks, "Tools and Options", "mnuDiskTools");
    m.mnuNewDisk = Item(m.mnuDiskTools, "Create New Image ...", "mnuNewDisk");
    m.mnuDiskTools->addSeparator();
    m.mnuDispPath = Item(m.mnuDiskTools, "Display Full Paths", "mnuDispPath", true);
    m.mnuDisplayDiskFormats = Item(m.mnuDiskTools, "Display Disk Format", "mnuDisplayDiskFormats", true);
    m.mnuDisplayDiskErrMsg = Item(m.mnuDiskTools, "Display Disk Error Messages", "mnuDisplayDiskErrMsg", true);
    m.mnuDiskTools->addSeparator();
    m.mnuOldLogin = Item(m.mnuDiskTools, "Old Login Method", "mnuOldLogin", true);
    m.mnuUseRQDiskSecForLogin = Item(m.mnuDiskTools, "Use Requested Sector for Login", "mnuUseRQDiskSecForLogin", true);
    m.mnuDiskTools->addSeparator();
    m.mnuClockCompare = SubMenu(m.mnuDiskTools, "Select Disk Clock Compare", "mnuClockCompare");
    {
        static constexpr const char* kClockKinds[] = {"Don't Care", "Exact Match Only",
                                                      "Request 3,5,8 Matches any Suitable Kind",
                                                      "Disk Kind 3,5,8 Matches any Suitable Request", "Rational"};
        for (int i = 0; i < 5; ++i)
            m.mnuClockKind[static_cast<std::size_t>(i)] =
                Item(m.mnuClockCompare, kClockKinds[i], ("mnuClockKind" + QByteArray::number(i)).constData(), true);
    }
    m.mnuClockCompare->addSeparator();
    m.mnuDiskAllow5inchHDClock = Item(m.mnuClockCompare, "Allow 5 inch HD Clock", "mnuDiskAllow5inchHDClock", true);
    m.mnu250eq300 = Item(m.mnuClockCompare, "250=300", "mnu250eq300", true);
    m.mnuDiskTools->addSeparator();
    m.mnuDiskDebugMode = Item(m.mnuDiskTools, "Debug Mode", "mnuDiskDebugMode", true);
    m.mnuDiskTools->addSeparator();
    m.mnuMaxDrives = Item(m.mnuDiskTools, "Max Drives ...", "mnuMaxDrives");
    m.mnuDriveProps = SubMenu(m.mnuDisks, "Drive Properties", "mnuDriveProps");
    for (int i = 0; i < 16; ++i) {
        const QByteArray letter(1, static_cast<char>('A' + i));
        const QByteArray index = QByteArray::number(i + 1);
        m.mnuRD[static_cast<std::size_t>(i)] = Item(m.mnuDriveProps, (letter + ":").constData(), ("mnuRD" + index).constData());
    }
    m.mnuDisks->addSeparator();
    for (int i = 0; i < 16; ++i) {
        const QByteArray letter(1, static_cast<char>('A' + i));
        const QByteArray index = QByteArray::number(i + 1);
        m.mnuDisk[static_cast<std::size_t>(i)] = Item(m.mnuDisks, (letter + ":").constData(), ("mnuDisk" + index).constData());
    }
    m.mnuDisks->addSeparator();
    m.mnuDiskINP = Item(m.mnuDisks, "Dload to Emulator", "mnuDiskINP");
    m.mnuDiskOUT = Item(m.mnuDisks, "Uload to Host", "mnuDiskOUT");

    m.mnuDevices = Menu(bar, "D&evices", "mnuDevices");
    QMenu* configure = SubMenu(m.mnuDevices, "Configure", "mnuConfigure");
    m.mnuMaxCRTs = Item(configure, "Max CRTs ...", "mnuMaxCRTs");
    configure->addSeparator();
    QMenu* telnet = SubMenu(configure, "Main Network Server", "mnuTelNetServer");
    m.mnuReStartTelNetServer = Item(telnet, "Restart/Start", "mnuReStartTelNetServer");
    m.mnuStopTelNetServer = Item(telnet, "Stop", "mnuStopTelNetServer");
    telnet->addSeparator();
    m.mnuMainListenPort = Item(telnet, "Set Main Server Port ...", "mnuMainListenPort");
    m.mnuDevices->addSeparator();
    m.mnuCassette = Item(m.mnuDevices, "Cassette Tape", "mnuCassette", true);

    m.mnuTools = Menu(bar, "&Tools", "mnuTools");
    m.mnuToolsDisplay = Item(m.mnuTools, "Hex Display ...", "mnuToolsDisplay", true);
    m.mnuToolsBP = Item(m.mnuTools, "Break Points ...", "mnuToolsBP", true);
    m.mnuToolsTrace = Item(m.mnuTools, "Trace Table ...", "mnuToolsTrace", true);
    m.mnuLS = Item(m.mnuTools, "Lights and Switches ...", "mnuLS", true);
    m.mnuDebugConsole = Item(m.mnuTools, "Debug Console ...", "mnuDebugConsole", true);

    m.mnuOptions = Menu(bar, "&Options", "mnuOptions");
    m.mnuSetMainProp = Item(m.mnuOptions, "Main Settings ...", "mnuSetMainProp");
    m.mnuSetMainProp->setVisible(false);  // the other three open the same dialog
    m.mnuSetCoMemSetting = Item(m.mnuOptions, "Common Memory Setting ...", "mnuSetCoMemSetting");
    m.mnuSetResetSettings = Item(m.mnuOptions, "Reset Settings ...", "mnuSetResetSettings");
    m.mnuSetBootSettings = Item(m.mnuOptions, "Boot Settings ...", "mnuSetBootSettings");
    m.mnuSetLoadSettings = Item(m.mnuOptions, "Load/Save Settings ...", "mnuSetLoadSettings");
    m.mnuOptions->addSeparator();
    m.mnuDropZoneFor = SubMenu(m.mnuOptions, "DropZone Format", "mnuDropZoneFor");
    {
        static constexpr const char* kDropForItems[] = {"Generic", "CPM 1", "CPM 2", "CPM3", "ISIS"};
        for (int i = 0; i < 5; ++i)
            m.mnuDropFor[static_cast<std::size_t>(i)] = Item(
                m.mnuDropZoneFor, kDropForItems[i], ("mnuDropFor" + QByteArray::number(i)).constData(), true);
    }
    m.mnuOptions->addSeparator();
    m.mnuD80IDEIOWaitEnabled = Item(m.mnuOptions, "ioWait Enabled (D80IDE or TUART)", "mnuD80IDEIOWaitEnabled", true);
    m.mnuD80IDEIOWaitEnabled->setChecked(true);
    m.mnuOptions->addSeparator();
    m.mnuIOreturn00 = Item(m.mnuOptions, "Unused IO Ports return 00", "mnuIOreturn00", true);
    m.mnuIOreturnFF = Item(m.mnuOptions, "Unused IO Ports return FF", "mnuIOreturnFF", true);
    m.mnuOptions->addSeparator();
    for (int i = 0; i < kIOMapCount; ++i) {
        const QByteArray caption = "Map" + QByteArray::number(i);
        const QByteArray name = "mnuMap" + QByteArray::number(i);
        m.mnuMap[static_cast<std::size_t>(i)] = Item(m.mnuOptions, caption.constData(), name.constData(), true);
    }
    m.mnuOptions->addSeparator();
    m.mnuMHZ = Item(m.mnuOptions, "CPU Speed ...", "mnuMHZ");
    m.mnuOptions->addSeparator();
    m.mnuISZ80 = Item(m.mnuOptions, "Instruction Set Z80", "mnuISZ80", true);
    m.mnuIS8080 = Item(m.mnuOptions, "Instruction Set I8080", "mnuIS8080", true);
    m.mnuOptions->addSeparator();
    m.mnuUseZilogNmemonics = Item(m.mnuOptions, "Use Zilog Mnemonics", "mnuUseZilogNmemonics", true);

    m.mnuSaveSettings = Menu(bar, "&Save", "mnuSaveSettings");
    m.mnuSaveMainSettings = Item(m.mnuSaveSettings, "Save Main Settings", "mnuSaveMainSettings");
    m.mnuSaveMainSettings->setVisible(false);
    m.mnuSaveCoMemSettings = Item(m.mnuSaveSettings, "Save Common Memory Setting", "mnuSaveCoMemSettings");
    m.mnuSaveResetSettings = Item(m.mnuSaveSettings, "Save Reset Settings", "mnuSaveResetSettings");
    m.mnuSaveBootSettings = Item(m.mnuSaveSettings, "Save Boot Settings", "mnuSaveBootSettings");
    m.mnuSaveLoadSettings = Item(m.mnuSaveSettings, "Save Load/Save Settings", "mnuSaveLoadSettings");
    m.mnuSaveGotoSettings = Item(m.mnuSaveSettings, "Save Goto Settings", "mnuSaveGotoSettings");
    m.mnuSaveDriveProps = Item(m.mnuSaveSettings, "Save Drive Properties", "mnuSaveDriveProps");
    m.mnuSaveAll = Item(m.mnuSaveSettings, "Save All", "mnuSaveAll");

    m.mnuHelp = Menu(bar, "&Help", "mnuHelp");
    m.mnuHelpContents = Item(m.mnuHelp, "Contents ...", "mnuHelpContents");
    m.mnuHelpIndex = Item(m.mnuHelp, "Index ...", "mnuHelpIndex");
    m.mnuHelp->addSeparator();
    m.mnuHelpHelp = Item(m.mnuHelp, "Help on Help...", "mnuHelpHelp");
    m.mnuHelp->addSeparator();
    m.mnuHelpAbout = Item(m.mnuHelp, "About ...", "mnuHelpAbout");
    return m;
}

}  // namespace navo

// The menu bar of the main window: the entries whose work exists so far. Each action
// carries its menu name as objectName.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "iobus/port_remap.h"

namespace navo {

// Built into the bar once, in member order (the bar's order); every entry then exists for
// the window's life. The window connects the actions.
class MainMenus {
public:
    explicit MainMenus(QMenuBar* bar);

    // File
    QMenu* const mnuFile;
    QAction* const mnuLoadMemory;
    QAction* const mnuLoadAsROM;
    QAction* const mnuSaveMemory;
    QAction* const mnuLoadIOremap;
    QAction* const mnuSaveIOremap;
    QAction* const mnuClearMemory;
    QAction* const mnuClearIORemap;
    QAction* const mnuLoadDad;
    QAction* const mnuSaveDAD;
    QAction* const mnuSaveMPA;  // hidden and disabled
    QAction* const mnuLoadMPA;  // hidden and disabled
    QAction* const mnuFileExit;
    // Run
    QMenu* const mnuRun;
    QAction* const mnuRunStep;
    // Disks, Tools and Options
    QMenu* const mnuDisks;
    QMenu* const mnuDiskTools;
    QAction* const mnuNewDisk;
    QAction* const mnuDispPath;
    QAction* const mnuDisplayDiskFormats;
    QAction* const mnuDisplayDiskErrMsg;
    QAction* const mnuOldLogin;
    QAction* const mnuUseRQDiskSecForLogin;
    QMenu* const mnuClockCompare;
    const std::array<QAction*, 5> mnuClockKind;
    QAction* const mnuDiskAllow5inchHDClock;
    QAction* const mnu250eq300;
    QAction* const mnuDiskDebugMode;
    QAction* const mnuMaxDrives;
    QMenu* const mnuDriveProps;
    const std::array<QAction*, 16> mnuRD;    // drive properties of A: to P:
    const std::array<QAction*, 16> mnuDisk;  // mount and unmount A: to P:
    QAction* const mnuDiskINP;               // the download file
    QAction* const mnuDiskOUT;               // the upload file
    // Devices, Configure
    QMenu* const mnuDevices;
    QMenu* const mnuConfigure;
    QAction* const mnuMaxCRTs;
    QMenu* const mnuTelNetServer;
    QAction* const mnuReStartTelNetServer;
    QAction* const mnuStopTelNetServer;
    QAction* const mnuMainListenPort;
    QAction* const mnuCassette;
    // Tools
    QMenu* const mnuTools;
    QAction* const mnuToolsDisplay;
    QAction* const mnuToolsBP;
    QAction* const mnuToolsTrace;
    QAction* const mnuLS;
    QAction* const mnuDebugConsole;
    // Options
    QMenu* const mnuOptions;
    QAction* const mnuSetMainProp;  // hidden: the other three open the same dialog
    QAction* const mnuSetCoMemSetting;
    QAction* const mnuSetResetSettings;
    QAction* const mnuSetBootSettings;
    QAction* const mnuSetLoadSettings;
    QMenu* const mnuDropZoneFor;
    const std::array<QAction*, 5> mnuDropFor;  // Generic, CPM 1, CPM 2, CPM3, ISIS
    QAction* const mnuD80IDEIOWaitEnabled;
    QAction* const mnuIOreturn00;
    QAction* const mnuIOreturnFF;
    const std::array<QAction*, kIOMapCount> mnuMap;
    QAction* const mnuMHZ;
    QAction* const mnuISZ80;
    QAction* const mnuIS8080;
    QAction* const mnuUseZilogNmemonics;
    // Save
    QMenu* const mnuSaveSettings;
    QAction* const mnuSaveMainSettings;  // hidden
    QAction* const mnuSaveCoMemSettings;
    QAction* const mnuSaveResetSettings;
    QAction* const mnuSaveBootSettings;
    QAction* const mnuSaveLoadSettings;
    QAction* const mnuSaveGotoSettings;
    QAction* const mnuSaveDriveProps;
    QAction* const mnuSaveAll;
    // Help
    QMenu* const mnuHelp;
    QAction* const mnuHelpContents;
    QAction* const mnuHelpIndex;
    QAction* const mnuHelpHelp;
    QAction* const mnuHelpAbout;
};

}  // namespace navo

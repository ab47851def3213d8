// The menu bar of the main window: the entries whose work exists so far. Each action
// carries its menu name as objectName.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "iobus/port_remap.h"

namespace navo {

struct MainMenus {
    // File
    QMenu* mnuFile = nullptr;
    QAction* mnuLoadMemory = nullptr;
    QAction* mnuLoadAsROM = nullptr;
    QAction* mnuSaveMemory = nullptr;
    QAction* mnuLoadIOremap = nullptr;
    QAction* mnuSaveIOremap = nullptr;
    QAction* mnuClearMemory = nullptr;
    QAction* mnuClearIORemap = nullptr;
    QAction* mnuLoadDad = nullptr;
    QAction* mnuSaveDAD = nullptr;
    QAction* mnuSaveMPA = nullptr;  // hidden and disabled
    QAction* mnuLoadMPA = nullptr;  // hidden and disabled
    QAction* mnuFileExit = nullptr;
    // Run
    QMenu* mnuRun = nullptr;
    QAction* mnuRunStep = nullptr;
    // Disks, Tools and Options
    QMenu* mnuDisks = nullptr;
    QMenu* mnuDiskTools = nullptr;
    QAction* mnuNewDisk = nullptr;
    QAction* mnuDispPath = nullptr;
    QAction* mnuDisplayDiskFormats = nullptr;
    QAction* mnuDisplayDiskErrMsg = nullptr;
    QAction* mnuOldLogin = nullptr;
    QAction* mnuUseRQDiskSecForLogin = nullptr;
    QMenu* mnuClockCompare = nullptr;
    std::array<QAction*, 5> mnuClockKind{};
    QAction* mnuDiskAllow5inchHDClock = nullptr;
    QAction* mnu250eq300 = nullptr;
    QAction* mnuDiskDebugMode = nullptr;
    QAction* mnuMaxDrives = nullptr;
    QMenu* mnuDriveProps = nullptr;
    std::array<QAction*, 16> mnuRD{};    // drive properties of A: to P:
    std::array<QAction*, 16> mnuDisk{};  // mount and unmount A: to P:
    QAction* mnuDiskINP = nullptr;       // the download file
    QAction* mnuDiskOUT = nullptr;       // the upload file
    // Devices, Configure
    QMenu* mnuDevices = nullptr;
    QAction* mnuReStartTelNetServer = nullptr;
    QAction* mnuStopTelNetServer = nullptr;
    QAction* mnuMainListenPort = nullptr;
    QAction* mnuCassette = nullptr;
    QAction* mnuMaxCRTs = nullptr;
    // Tools
    QMenu* mnuTools = nullptr;
    QAction* mnuLS = nullptr;
    QAction* mnuToolsBP = nullptr;
    QAction* mnuToolsTrace = nullptr;
    QAction* mnuToolsDisplay = nullptr;
    QAction* mnuDebugConsole = nullptr;
    // Options
    QMenu* mnuOptions = nullptr;
    QAction* mnuSetMainProp = nullptr;
    QAction* mnuSetCoMemSetting = nullptr;
    QAction* mnuSetResetSettings = nullptr;
    QAction* mnuSetBootSettings = nullptr;
    QAction* mnuSetLoadSettings = nullptr;
    QMenu* mnuDropZoneFor = nullptr;
    std::array<QAction*, 5> mnuDropFor{};  // Generic, CPM 1, CPM 2, CPM3, ISIS
    QAction* mnuD80IDEIOWaitEnabled = nullptr;
    QAction* mnuIOreturn00 = nullptr;
    QAction* mnuIOreturnFF = nullptr;
    std::array<QAction*, kIOMapCount> mnuMap{};
    QAction* mnuMHZ = nullptr;
    QAction* mnuISZ80 = nullptr;
    QAction* mnuIS8080 = nullptr;
    QAction* mnuUseZilogNmemonics = nullptr;
    // Save
    QMenu* mnuSaveSettings = nullptr;
    QAction* mnuSaveMainSettings = nullptr;
    QAction* mnuSaveCoMemSettings = nullptr;
    QAction* mnuSaveResetSettings = nullptr;
    QAction* mnuSaveBootSettings = nullptr;
    QAction* mnuSaveLoadSettings = nullptr;
    QAction* mnuSaveGotoSettings = nullptr;
    QAction* mnuSaveDriveProps = nullptr;
    QAction* mnuSaveAll = nullptr;
    // Help
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuHelpHelp = nullptr;
    QAction* mnuHelpAbout = nullptr;
};

// Builds the menus into the bar; the window connects the actions.
MainMenus BuildMainMenus(QMenuBar* bar);

}  // namespace navo

// The main window's memory image and definition file items: Load Memory, Load As ROM,
// Save Memory, the port remap, data definition and (hidden) memory attribute files, the
// load/save settings and the choice of mnemonics.
#include "mainwindow/ui/main_window.h"

namespace navo {

void MainWindow::CreateMemoryFileCommands() {
    MemoryHostHooks hooks;
    hooks.GetFileName = [this](std::string_view openSave, std::string_view kind) {
        return files_.GetFileName("", openSave, kind, "Default");
    };
    hooks.SetLabels = [this] { SetLabels(); };
    hooks.SaveLoadSettings = [this](const LoadSaveValues& values) {
        sys_.LoadSave = values;
        SaveLoadSettings();
    };
    hooks.RefreshDisplay = [this] {
        if (debugger_ != nullptr) debugger_->Windows().RefreshDisplayIfShown();
    };
    memoryHost_ = std::make_unique<QtMemoryHost>(host_, std::move(hooks), this);
    memoryCommands_ = std::make_unique<MemoryCommands>(m_, dis_, io_.Router, *memoryHost_, sys_.LoadSave);
}

void MainWindow::ConnectFileMenus() {
    const MainMenus& mm = menus_;
    MemoryCommands& c = *memoryCommands_;
    connect(mm.mnuLoadMemory, &QAction::triggered, this, [&c] { c.LoadMemoryFile(false); });
    connect(mm.mnuLoadAsROM, &QAction::triggered, this, [&c] { c.LoadMemoryFile(true); });
    connect(mm.mnuSaveMemory, &QAction::triggered, this, [&c] { c.SaveMemoryFile(); });
    connect(mm.mnuLoadIOremap, &QAction::triggered, this, [&c] { c.LoadIORemapFile(); });
    connect(mm.mnuSaveIOremap, &QAction::triggered, this, [&c] { c.SaveIORemapFile(); });
    connect(mm.mnuClearIORemap, &QAction::triggered, this, [this] { io_.Router.ResetIORemapTables(); });
    connect(mm.mnuLoadDad, &QAction::triggered, this, [&c] { c.LoadDataDefinition(); });
    connect(mm.mnuSaveDAD, &QAction::triggered, this, [&c] { c.SaveDataDefinition(); });
    connect(mm.mnuSaveMPA, &QAction::triggered, this, [&c] { c.SaveMemoryAttributesFile(); });
    connect(mm.mnuLoadMPA, &QAction::triggered, this, [&c] { c.LoadMemoryAttributesFile(); });
    connect(mm.mnuSetLoadSettings, &QAction::triggered, this, [&c] { c.ShowLoadSaveSettings(); });
    connect(mm.mnuUseZilogNmemonics, &QAction::triggered, this,
            [this](bool checked) { dis_.UseZilogMnemonics = checked; });
}

}  // namespace navo

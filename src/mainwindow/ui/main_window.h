// The main window formNavo: the front panel, the menu bar, the file dialog service and
// the main settings. It exists once, from start-up until the program ends; closing it
// saves the settings that persist between runs and ends the run loop.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "core/machine.h"
#include "disassembler/disassembler.h"
#include "disassembler/load_save_values.h"
#include "disassembler/memory_commands.h"
#include "disassembler/ui/qt_memory_host.h"
#include "iobus/io_system.h"
#include "iobus/ui/hand_panels_switch.h"
#include "core/file_name_service.h"
#include "core/main_settings.h"
#include "mainwindow/ui/front_panel.h"
#include "mainwindow/ui/main_menus.h"
#include "mainwindow/ui/main_window_debugger.h"
#include "mainwindow/ui/main_window_disks.h"
#include "mainwindow/ui/qt_platform.h"
#include "mainwindow/ui/start_up_labels.h"
#include "system/navo_system.h"

namespace navo {

class MainWindow : public QMainWindow, public FrontPanel {
    Q_OBJECT
public:
    // The window attaches its views to the assembled machine `sys`.
    MainWindow(NavoSystem& sys, QtPlatform& host, FileDialogRunner& fileDialog, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's load: every main setting read and applied, the position restored.
    void Load();

    // The front panel; the machine's calls (FrontPanel) reach it through the window.
    FrontPanelWidget& Panel() { return *panel_; }
    FrontPanelModel& PanelModel() { return panel_->Model(); }
    const MainMenus& Menus() const { return menus_; }
    MainSettings& Settings() { return settings_; }
    FileNameService& Files() { return files_; }
    // The disassembler with its symbols and data areas, and the memory file commands.
    Disassembler& Disasm() { return dis_; }
    MemoryCommands& MemoryFiles() { return *memoryCommands_; }
    LoadSaveValues& LoadSave() { return sys_.LoadSave; }
    // The drives, the disk menus and "Main Properties".
    MainWindowDisks& DiskSide() { return *disks_; }
    // The debugger's windows and the machine control they use.
    MainWindowDebugger& DebuggerSide() { return *debugger_; }

    std::string GetFileName(std::string_view suggested, std::string_view openSave, std::string_view extension = "",
                            std::string_view dialogTitle = "Default") {
        return files_.GetFileName(suggested, openSave, extension, dialogTitle);
    }

    // The Save menu's groups, written as the machine holds them.
    void SaveGotoSettings();
    void SaveResetSettings();
    void SaveCoMemSettings();
    void SaveLoadSettings();
    void SaveBootSettings();
    void SaveAllSettings();

    // The start-up labels from the boot, reset and common-memory values.
    void SetBootLabels();
    void SetResetLabels();
    void SetCommonStartLabels();
    void SetLabels();

    // FrontPanel: what the machine shows. The status line, the run controls and the lamps
    // are the panel's; the selectors' check marks the menus'; the common pages the labels'.
    void SetStatusText(std::string_view text) override { panel_->SetStatusText(text); }
    void StopRefresh(RunButton button) override { PanelModel().MachineStopped(button); }
    void RefreshFrontPanel() override { PanelModel().Refresh(); }
    void SetSodLamp(bool on) override { panel_->SetSodLamp(on); }
    void SetIOWaitLamp(bool on) override { panel_->SetIOWaitLamp(on); }
    void SetInputWaitLamp(bool on) override { panel_->SetInputWaitLamp(on); }
    void ShowIOMap(int item) override;
    void ShowPortValue(uint8_t unusedPortValue) override;
    void ShowCPU(int instructionSet) override;
    void ShowCommonStart(uint8_t page) override { labels_->SetCommonStart(page); }
    void ShowCommonEnd(uint8_t page) override { labels_->SetCommonEnd(page); }
    void ShowGoto() override { PanelModel().ShowGoto(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectMenus();
    // The memory image and definition file items (main_window_files.cpp).
    void CreateMemoryFileCommands();
    void ConnectFileMenus();
    // The menus' check marks and the go-to fields from the main settings the system applied.
    void ShowSettings();
    void RestorePosition();
    void Unload();
    // Writes the store's pending changes; says so in a message box when it cannot.
    void SyncSettings();
    void AskCpuSpeed();
    void AskMaxCRTs();
    void AskMaxDrives();
    void ShowAbout();

    NavoSystem& sys_;
    Machine& m_;
    IoSystem& io_;
    QtPlatform& host_;
    FrontPanelWidget* panel_;
    StartUpLabels* labels_;
    MainMenus menus_;
    MainSettings& settings_;  // the system's
    FileNameService files_;
    std::unique_ptr<HandPanelsSwitch> handPanels_;  // "Lights and Switches ..."
    Disassembler& dis_;
    std::unique_ptr<QtMemoryHost> memoryHost_;
    std::unique_ptr<MemoryCommands> memoryCommands_;
    std::unique_ptr<MainWindowDisks> disks_;
    std::unique_ptr<MainWindowDebugger> debugger_;
    bool unloaded_ = false;
};

}  // namespace navo

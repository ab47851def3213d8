// The main window's disk side: the drives A: to P: of the Disks menu, its switches for
// disk error messages and disk debug mode, the drive properties and new image windows,
// the disk report window, "Main Properties" with its four Options items, and the drive
// records of the Save menu. It attaches its report window and menus to the machine's disks.
#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>

#include "core/machine.h"
#include "disks/disk_system.h"
#include "disks/drop_zone.h"
#include "disks/transfer_files.h"
#include "disks/ui/dialog_disk_report.h"
#include "iobus/io_system.h"
#include "mainwindow/drive_menu.h"
#include "core/file_name_service.h"
#include "mainwindow/front_panel_model.h"
#include "core/main_settings.h"
#include "mainwindow/ui/main_menus.h"
#include "system/navo_system.h"

class QWidget;

namespace navo {

class DiskFormatWindows;

// What the disk side asks of the rest of the window.
struct MainWindowDiskHooks {
    std::function<void()> StopExe;
    std::function<void()> ShowSystemConsole;
    std::function<void()> SetLabels;          // boot, reset and common-memory labels
    std::function<void()> SaveStartUpGroups;  // "Save" of Main Properties: reset, common memory, boot
};

class MainWindowDisks : public QObject, private DiskWindow {
    Q_OBJECT
public:
    MainWindowDisks(NavoSystem& sys, Platform& host, FileNameService& files, MainSettings& settings,
                    MainMenus& menus, QWidget* window, MainWindowDiskHooks hooks);
    ~MainWindowDisks() override;

    DiskSystem& Disks() { return disks_; }
    // The drop zone and the download and upload files of ports 80h to 89h and A0h to A3h.
    DropZone& Drops() { return dropZone_; }
    TransferFiles& Transfers() { return transfers_; }
    // Checks the style's "DropZone Format" item and sets the style (0 to 4; other
    // values are style 2).
    void SelectDropFor(int style);
    // The clock compare kind 0 to 4 with its check mark; "250=300" is usable only under
    // "Rational" (4).
    void SelectClockCompare(int kind);
    void Select250eq300(bool on);
    void SelectAllow5inchHDClock(bool on);

    // The check marks of the disk options and the drop zone's style, and the drive items,
    // from the machine's values (the main settings as the system applied them).
    void ShowSettings();
    // A new MaxDrives: the drive items shown, hidden drives unmounted.
    void SetMaxDrives(int maxDrives);
    // "Save Drive Properties": drives 1 to 16 to section "Drives".
    void SaveDriveProperties() { disks_.SaveAllDriveSettings(); }
    // "Main Settings ...", "Common Memory Setting ...", "Reset Settings ...", "Boot Settings ...".
    void ShowMainProperties();
    // The Boot button.
    void Boot(FrontPanelModel& panel, FrontPanelView& view);

    QAction* DriveItem(int drive) const { return menus_.mnuDisk[static_cast<std::size_t>(drive - 1)]; }

private:
    // DiskWindow
    void StopExe() override;
    void ShowDiskDebugMode(bool on) override;
    void ShowDisplayDiskErrMsg(bool on) override;
    void DriveCaptionChanged(int drive) override;
    void SetBootLabels() override;
    int ShowDriveProps(int drive) override;

    void BuildMenus();
    void ShowClockCompare();
    void ShowDropFor();
    // The drive items shown up to MaxDrives.
    void ShowDriveItems();
    void RefreshDriveCaptions();
    void TransferItemClick(int record);

    Machine& m_;
    Platform& host_;
    FileNameService& files_;
    MainSettings& settings_;
    MainMenus& menus_;
    QWidget* window_;
    MainWindowDiskHooks hooks_;
    NavoSystem& sys_;
    DiskSystem& disks_;
    DropZone& dropZone_;
    TransferFiles& transfers_;
    DriveMenu driveMenu_;
    QtDiskReport report_;
    std::unique_ptr<DiskFormatWindows> formats_;
};

}  // namespace navo

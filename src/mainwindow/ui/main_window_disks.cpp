#include "mainwindow/ui/main_window_disks.h"

#include "diskformats/drive_menu_caption.h"
#include "diskformats/ui/disk_format_windows.h"
#include "disks/disk_boot.h"
#include "mainwindow/boot_command.h"
#include "mainwindow/ui/dialog_main_properties.h"

namespace navo {

MainWindowDisks::MainWindowDisks(NavoSystem& sys, Platform& host, FileNameService& files, MainSettings& settings,
                                 MainMenus& menus, QWidget* window, MainWindowDiskHooks hooks)
    : m_(sys.M),
      host_(host),
      files_(files),
      settings_(settings),
      menus_(menus),
      window_(window),
      hooks_(std::move(hooks)),
      sys_(sys),
      disks_(sys.Disks),
      dropZone_(sys.Drops),
      transfers_(sys.Transfers),
      driveMenu_(disks_, files),
      report_(window),
      formats_(std::make_unique<DiskFormatWindows>(disks_.Drives, settings, host, files, window)) {
    disks_.AttachReports(&report_);
    disks_.AttachWindow(this);
    driveMenu_.afterwards = [this] {
        if (hooks_.ShowSystemConsole) hooks_.ShowSystemConsole();
    };
    BuildMenus();
}

MainWindowDisks::~MainWindowDisks() {
    disks_.AttachReports(nullptr);
    disks_.AttachWindow(nullptr);
}

void MainWindowDisks::BuildMenus() {
    const MainMenus& mm = menus_;
    for (int d = 1; d <= kLastDrive; ++d) {
        connect(DriveItem(d), &QAction::triggered, this, [this, d] { driveMenu_.DriveItemClick(d); });
        connect(mm.mnuRD[static_cast<std::size_t>(d - 1)], &QAction::triggered, this, [this, d] {
            // Only drive A:'s dialog carries the boot values.
            if (formats_->ShowDriveProps(d) == 1) SetBootLabels();
        });
    }
    connect(mm.mnuOldLogin, &QAction::triggered, this, [this](bool checked) { disks_.Options.OldLogin = checked; });
    connect(mm.mnuUseRQDiskSecForLogin, &QAction::triggered, this,
            [this](bool checked) { disks_.Options.UseRQDiskSecForLogin = checked; });
    for (int i = 0; i < 5; ++i)
        connect(mm.mnuClockKind[static_cast<std::size_t>(i)], &QAction::triggered, this,
                [this, i] { SelectClockCompare(i); });
    connect(mm.mnuDiskAllow5inchHDClock, &QAction::triggered, this, [this](bool checked) { SelectAllow5inchHDClock(checked); });
    connect(mm.mnu250eq300, &QAction::triggered, this, [this](bool checked) { Select250eq300(checked); });
    connect(mm.mnuDisks, &QMenu::aboutToShow, this,
            [this] { menus_.mnu250eq300->setEnabled(menus_.mnuClockKind[4]->isChecked()); });
    connect(mm.mnuDiskINP, &QAction::triggered, this, [this] { TransferItemClick(kDownloadFile); });
    connect(mm.mnuDiskOUT, &QAction::triggered, this, [this] { TransferItemClick(kUploadFile); });
    for (int i = 0; i < 5; ++i) {
        connect(mm.mnuDropFor[static_cast<std::size_t>(i)], &QAction::triggered, this, [this, i] { SelectDropFor(i); });
    }
    connect(mm.mnuDriveProps, &QMenu::aboutToShow, this, [this] {
        for (int d = 1; d <= kLastDrive; ++d)
            menus_.mnuRD[static_cast<std::size_t>(d - 1)]->setText(
                QString::fromStdString(DrivePropsMenuCaption(d, disks_.Drives[d], settings_.DisplayDiskFormats)));
    });
    connect(mm.mnuNewDisk, &QAction::triggered, this, [this] { formats_->ShowNewDisk(); });
    connect(mm.mnuDispPath, &QAction::triggered, this, [this](bool checked) {
        settings_.DisplayTitleOnly = !checked;
        RefreshDriveCaptions();
    });
    connect(mm.mnuDisplayDiskFormats, &QAction::triggered, this,
            [this](bool checked) { settings_.DisplayDiskFormats = checked; });
    connect(mm.mnuDisplayDiskErrMsg, &QAction::triggered, this,
            [this](bool checked) { disks_.SelectDisplayErrorMessages(checked); });
    connect(mm.mnuDiskDebugMode, &QAction::triggered, this,
            [this](bool checked) { disks_.SelectDiskDebugMode(checked); });
    for (QAction* item : {mm.mnuSetMainProp, mm.mnuSetCoMemSetting, mm.mnuSetResetSettings, mm.mnuSetBootSettings})
        connect(item, &QAction::triggered, this, &MainWindowDisks::ShowMainProperties);
    connect(mm.mnuSaveDriveProps, &QAction::triggered, this, &MainWindowDisks::SaveDriveProperties);
}

void MainWindowDisks::ShowSettings() {
    const DiskOptions& o = disks_.Options;
    menus_.mnuOldLogin->setChecked(o.OldLogin);
    menus_.mnuUseRQDiskSecForLogin->setChecked(o.UseRQDiskSecForLogin);
    ShowClockCompare();
    menus_.mnu250eq300->setChecked(o.Disk250eq300);
    menus_.mnuDiskAllow5inchHDClock->setChecked(o.DiskAllow5inchHDClock);
    ShowDisplayDiskErrMsg(o.DisplayDiskErrMsg);
    ShowDiskDebugMode(o.DiskDebugMode);
    menus_.mnuDispPath->setChecked(!settings_.DisplayTitleOnly);
    menus_.mnuDisplayDiskFormats->setChecked(settings_.DisplayDiskFormats);
    ShowDriveItems();
    RefreshDriveCaptions();
    ShowDropFor();
}

void MainWindowDisks::SelectClockCompare(int kind) {
    if (kind < 0 || kind > 4) kind = 1;
    disks_.Options.DiskClockCompare = static_cast<int16_t>(kind);
    ShowClockCompare();
}

void MainWindowDisks::ShowClockCompare() {
    const int kind = disks_.Options.DiskClockCompare;
    for (int i = 0; i < 5; ++i) menus_.mnuClockKind[static_cast<std::size_t>(i)]->setChecked(i == kind);
    menus_.mnu250eq300->setEnabled(kind == 4);
}

void MainWindowDisks::Select250eq300(bool on) {
    disks_.Options.Disk250eq300 = on;
    menus_.mnu250eq300->setChecked(on);
}

void MainWindowDisks::SelectAllow5inchHDClock(bool on) {
    disks_.Options.DiskAllow5inchHDClock = on;
    menus_.mnuDiskAllow5inchHDClock->setChecked(on);
}

void MainWindowDisks::SelectDropFor(int style) {
    if (style < kDropForGeneric || style > kDropForIsis) style = kDropForCpm2;
    dropZone_.Naming.DropFor = static_cast<int16_t>(style);
    ShowDropFor();
}

void MainWindowDisks::ShowDropFor() {
    for (int i = 0; i < 5; ++i)
        menus_.mnuDropFor[static_cast<std::size_t>(i)]->setChecked(i == dropZone_.Naming.DropFor);
}

void MainWindowDisks::TransferItemClick(int record) {
    const bool download = record == kDownloadFile;
    if (disks_.IsMounted(record)) {
        if (download) {
            disks_.CloseDloadFile();
        } else {
            transfers_.FlushUpload();  // a write that fails now is reported before the close
            disks_.CloseUloadFile();
        }
    } else {
        const std::string path = files_.GetFileName("", download ? "open" : "save", download ? "dload" : "uload");
        const std::string title = path.empty() ? std::string() : files_.FileTitle();
        if (download) {
            transfers_.OpenDownload(path, title);
        } else {
            transfers_.OpenUpload(path, title);
        }
    }
    if (hooks_.ShowSystemConsole) hooks_.ShowSystemConsole();
}

void MainWindowDisks::SetMaxDrives(int maxDrives) {
    disks_.SetMaxDrives(maxDrives);
    ShowDriveItems();
}

void MainWindowDisks::ShowDriveItems() {
    for (int d = 1; d <= kLastDrive; ++d) {
        DriveItem(d)->setVisible(d <= disks_.MaxDrives());
        menus_.mnuRD[static_cast<std::size_t>(d - 1)]->setVisible(d <= disks_.MaxDrives());
    }
}

void MainWindowDisks::RefreshDriveCaptions() {
    for (int d = 1; d <= kUploadFile; ++d) DriveCaptionChanged(d);
}

void MainWindowDisks::ShowMainProperties() {
    // The common-memory pages reach the common area at the next reset, boot or go.
    DialogSetMainProp dialog(host_, {settings_, m_.Mem.CommonStart, m_.Mem.CommonEnd}, MaxBootSector(disks_),
                             hooks_.SaveStartUpGroups, window_);
    dialog.exec();
    if (hooks_.SetLabels) hooks_.SetLabels();
}

void MainWindowDisks::Boot(FrontPanelModel& panel, FrontPanelView& view) {
    BootClick(panel, view, sys_, settings_);
}

void MainWindowDisks::StopExe() {
    if (hooks_.StopExe) hooks_.StopExe();
}

void MainWindowDisks::ShowDiskDebugMode(bool on) { menus_.mnuDiskDebugMode->setChecked(on); }

void MainWindowDisks::ShowDisplayDiskErrMsg(bool on) { menus_.mnuDisplayDiskErrMsg->setChecked(on); }

void MainWindowDisks::DriveCaptionChanged(int drive) {
    if (drive == kDownloadFile || drive == kUploadFile) {
        (drive == kDownloadFile ? menus_.mnuDiskINP : menus_.mnuDiskOUT)
            ->setText(QString::fromStdString(
                TransferItemCaption(drive, disks_.Drives[drive], disks_.IsMounted(drive), settings_.DisplayTitleOnly)));
        return;
    }
    if (drive < kFirstDrive || drive > kLastDrive) return;
    DriveItem(drive)->setText(QString::fromStdString(driveMenu_.Caption(drive, settings_.DisplayTitleOnly)));
}

void MainWindowDisks::SetBootLabels() {
    if (hooks_.SetLabels) hooks_.SetLabels();
}

int MainWindowDisks::ShowDriveProps(int drive) { return formats_->ShowDrivePropsFromIMD(drive); }

}  // namespace navo

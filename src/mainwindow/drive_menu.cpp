#include "mainwindow/drive_menu.h"

#include <cstdio>

#include "disks/disk_format_names.h"

namespace navo {

std::string DriveFileKind(int drive) {
    char kind[8];
    std::snprintf(kind, sizeof kind, "drv%02d", drive);
    return kind;
}

std::string DriveMenu::Caption(int drive, bool displayTitleOnly) const {
    const std::string letter(1, static_cast<char>('A' + drive - 1));
    const DriveRecord& r = disks_.Drives.at(drive);
    if (!disks_.IsMounted(drive)) return letter + ":";
    return "Close " + letter + ":=" + (displayTitleOnly ? r.ImageTitle : r.ImagePath);
}

std::string DriveMenu::DialogTitle(int drive) const {
    return std::string(DiskFormatName(disks_.Drives.at(drive).DiskFormat)) + " Disk Image";
}

void DriveMenu::DriveItemClick(int drive) {
    if (disks_.IsMounted(drive)) {
        disks_.UnmountDrive(drive);
    } else {
        const std::string path = files_.GetFileName("", "open", DriveFileKind(drive), DialogTitle(drive));
        // A cancelled dialog leaves the drive empty, its path and title too.
        disks_.MountDrive(drive, path, path.empty() ? std::string() : files_.FileTitle(), files_.ReadOnlyChosen());
    }
    if (afterwards) afterwards();
}

}  // namespace navo

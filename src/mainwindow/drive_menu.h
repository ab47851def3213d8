// The Disks menu's drive items A: to P:: a drive's caption says whether an image is
// mounted ("Close A:=title") or not ("A:"); choosing an empty drive asks for an image with
// the file dialog and mounts it, choosing a mounted one unmounts it.
#pragma once

#include <functional>
#include <string>

#include "disks/disk_system.h"
#include "core/file_name_service.h"

namespace navo {

class DriveMenu {
public:
    DriveMenu(DiskSystem& disks, FileNameService& files) : disks_(disks), files_(files) {}

    // The caption of drive item 1 to 16: the bare letter and ":" while no image is
    // mounted, else "Close ", the letter, ":=" and the image's title (or full path).
    std::string Caption(int drive, bool displayTitleOnly) const;
    // The file dialog's title for a drive: its format preset's name and " Disk Image".
    std::string DialogTitle(int drive) const;

    // Choosing drive item 1 to 16. Every choice ends with `afterwards` (the console to
    // the front).
    void DriveItemClick(int drive);
    std::function<void()> afterwards;

private:
    DiskSystem& disks_;
    FileNameService& files_;
};

// "drv01" to "drv16": the file kind of a drive, with a folder of its own.
std::string DriveFileKind(int drive);

}  // namespace navo

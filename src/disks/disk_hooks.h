#pragma once
// What the disk side asks of the windows and of the floppy controllers. Every member has
// a default that does nothing (or the headless answer), so the disks work on their own.

#include <string>

namespace navo {

// The main window's part: the machine stop of a report's "Stop", the check marks of the
// two report switches, the drive menu captions, the boot labels and the drive properties
// dialog.
class DiskWindow {
public:
    virtual ~DiskWindow() = default;
    virtual void StopExe() {}
    virtual void ShowDiskDebugMode(bool on) {}
    virtual void ShowDisplayDiskErrMsg(bool on) {}
    // A drive (or transfer file, 17 and 18) was mounted or closed: its menu caption follows.
    virtual void DriveCaptionChanged(int drive) {}
    virtual void SetBootLabels() {}
    // The IMD prompt's Yes: shows the drive properties dialog for the drive with the
    // format taken from its IMD image; gives DriveDialogResult, or -1 when there is no
    // such dialog (the caller then acts as on Cancel), or kImdFormatRefused where, with no
    // one to edit the fields, the image's format cannot be the drive's: the mount then
    // fails, and the window has said why.
    static constexpr int kImdFormatRefused = -2;
    virtual int ShowDriveProps(int drive) { return -1; }
};

// The floppy controllers behind the disk interface.
class DiskControllers {
public:
    virtual ~DiskControllers() = default;
    virtual void ResetFDC16Board() {}
    // After a mount (true) or an unmount (false).
    virtual void DriveReadyChanged(int drive, bool ready) {}
    // The boot moves the DSfdc1's four drives to track 0 (HomeDrive = F0h).
    virtual void BootHomeDrives() {}
};

}  // namespace navo

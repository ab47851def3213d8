/*
 * Keeps the two dialog models and runs their modal windows; the new disk model is built on the
 * same drive properties model that the ShowDriveProps calls point at a drive.
 */
#include "diskformats/ui/disk_format_windows.h"

#include "diskformats/program_version.h"
#include "diskformats/ui/new_disk_dialog.h"

namespace navo {

DiskFormatWindows::DiskFormatWindows(DriveTable& drives, MainSettings& boot, Platform& host,
                                     FileNameService& files, QWidget* parent)
    : parent_(parent),
      props_(drives, boot, host, &files),
      presenter_(parent),
      newDisk_(drives, props_, presenter_, host, &files) {
    newDisk_.Version = ProgramVersionText();
}

int DiskFormatWindows::ShowDriveProps(int drive) {
    props_.DriveIndex = static_cast<int16_t>(drive);
    return ShowDrivePropsDialog(props_, parent_);
}

int DiskFormatWindows::ShowDrivePropsFromIMD(int drive) {
    props_.DriveIndex = static_cast<int16_t>(drive);
    // The import runs between the model's Load and the building of the dialog, so the first
    // Refresh already shows what it changed.
    return ShowDrivePropsDialog(props_, parent_, [drive](DrivePropsModel& p) { p.ProcessIMDfile(drive); });
}

void DiskFormatWindows::ShowNewDisk() { ShowNewDiskDialog(newDisk_, parent_); }

}  // namespace navo

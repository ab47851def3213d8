// What the main window opens of the disk formats: the drive properties dialog of a drive
// (its "Drive Properties" menu, and the Yes of the prompt that mounts an IMD image), and
// the new disk image dialog ("Create New Image ..."). The dialog models live as long as
// this object; their windows are made anew at each showing.
#pragma once

#include "diskformats/drive_props_model.h"
#include "diskformats/new_disk_model.h"
#include "diskformats/ui/drive_props_dialog.h"

class QWidget;

namespace navo {

class DiskFormatWindows {
public:
    DiskFormatWindows(DriveTable& drives, MainSettings& boot, Platform& host, FileNameService& files,
                      QWidget* parent);


    // Shows the drive's properties; gives DriveDialogResult (1: drive A: accepted, whose
    // boot values the main window then shows again).
    int ShowDriveProps(int drive);
    // The same, with the format first taken from the drive's IMD image.
    int ShowDrivePropsFromIMD(int drive);
    void ShowNewDisk();

private:
    QWidget* parent_;
    DrivePropsModel props_;
    QtDrivePropsPresenter presenter_;
    NewDiskModel newDisk_;
};

}  // namespace navo

#pragma once
// The IMD prompt's Yes in a run with no drive properties dialog: the drive takes the format
// the dialog would take from the image, as the dialog's OK stores it, and standard error
// says so in one line; an image whose format cannot be a drive's is refused with the
// dialog's rule texts as the reason.

#include <string>

#include "diskformats/drive_props_model.h"
#include "disks/disk_hooks.h"
#include "system/navo_system.h"

namespace navo::cpmrun {

// The drive's format as the line tells it: heads, cylinders, the data tracks' sectors and
// their size, and each further zone of a zoned format.
std::string ImdFormatLine(int drive, const DriveRecord& r);

// Attached to the system's disks for its life.
class ImdFormatWindow : public DiskWindow {
public:
    explicit ImdFormatWindow(NavoSystem& system);
    ~ImdFormatWindow() override;
    ImdFormatWindow(const ImdFormatWindow&) = delete;
    ImdFormatWindow& operator=(const ImdFormatWindow&) = delete;
    int ShowDriveProps(int drive) override;

private:
    NavoSystem& system_;
    DrivePropsModel props_;
};

}  // namespace navo::cpmrun

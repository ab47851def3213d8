#pragma once
// The format of a newly mounted IMD image taken over with no window to confirm it: the
// drive properties dialog opens on the drive, fills its fields from the image as the IMD
// prompt's Yes has it fill them (ProcessIMDfile), and is confirmed with OK, which stores
// them into the drive's record after the dialog's own checks.
//
//   DrivePropsModel props(drives, mainSettings, host, nullptr);
//   const std::string why = ConfirmImdFormat(props, 2);  // empty: drive B: has the image's format

#include <string>

#include "diskformats/drive_props_model.h"

namespace navo {

// Empty once the drive's record holds the image's format. Otherwise the rule texts of the
// fields that fail the dialog's checks, one a line: the image's format cannot be a drive's,
// and the record is left as it was.
std::string ConfirmImdFormat(DrivePropsModel& props, int drive);

}  // namespace navo

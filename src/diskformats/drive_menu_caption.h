#pragma once
// The caption of a drive's item in the main window's "Drive Properties" menu: the drive
// letter, its format name, with "Display Disk Format" the geometry, and " ...".
//
//   one zone:    "A: PC1440 - hds=2; cyl=80; LSPT=72; LSCTsz=128; Ord=0; ORide=False ..."
//   three zones: "B: Jade50SSDD - hds=1; cyl=77; LSPT=26,50,50; LSCTsz=128,128,128; Ord=0; ORide=False ..."
//   (track 0, system tracks, data tracks in that order)

#include <string>

#include "disks/drive_record.h"

namespace navo {

std::string DrivePropsMenuCaption(int drive, const DriveRecord& r, bool displayFormats);

}  // namespace navo

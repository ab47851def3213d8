/*
 * Appends the caption's parts to one string from left to right, and the heterogeneous format
 * widens the sector count and the sector size to three values each.
 */
#include "diskformats/drive_menu_caption.h"

namespace navo {

std::string DrivePropsMenuCaption(int drive, const DriveRecord& r, bool displayFormats) {
    // Drives count from 1: drive 1 gives 'A' and drive 16 gives 'P', while 0 would give '@'.
    std::string caption(1, static_cast<char>('A' + drive - 1));
    caption += ": " + r.DiskFormatName;
    if (displayFormats) {
        auto n = [](int64_t v) { return std::to_string(v); };
        caption += " - hds=" + n(r.Heads) + "; cyl=" + n(r.Cylinders) + "; LSPT=";
        if (r.FormatType == FormatHeterogeneous)
            caption += n(r.SectorsPerTrack0) + "," + n(r.SectorsPerSystemTrack) + "," + n(r.SectorsPerTrack) +
                       "; LSCTsz=" + n(r.LogSecSizeTrack0) + "," + n(r.LogSecSizeSystemTrack) + "," +
                       n(r.LogSecSize);
        else
            caption += n(r.SectorsPerTrack) + "; LSCTsz=" + n(r.LogSecSize);
        caption += "; Ord=" + n(r.Order) + "; ORide=" + (r.OverRideBios ? "True" : "False");
    }
    return caption + " ...";
}

}  // namespace navo

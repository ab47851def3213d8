/*
 * Puts a drive into the format of its IMD image without a dialog and reports the outcome as one
 * line on standard error. The constructor hands the window to the system's disks, which reach it
 * through ShowDriveProps. That call has ConfirmImdFormat work on the shared props_ model, then
 * prints either ImdFormatLine's text or the joined refusal reasons. The system must outlive the
 * window, since the destructor still uses it.
 */
#include "cpmrun/imd_format_window.h"

#include <cstdio>
#include <string_view>

#include "diskformats/imd_format_confirm.h"

namespace navo::cpmrun {

namespace {

std::string Plural(int64_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string Sectors(int32_t perTrack, int32_t size) {
    return Plural(perTrack, "sector", "sectors") + " a track of " + std::to_string(size) + " bytes";
}

}  // namespace

std::string ImdFormatLine(int drive, const DriveRecord& r) {
    // Drive numbers start at 1 here, so drive 1 gives 'A' + 0, the letter A.
    std::string line = "drive " + std::string(1, static_cast<char>('A' + drive - 1)) +
                       ": takes the format of its IMD image: " + Plural(r.Heads, "head", "heads") + ", " +
                       Plural(r.Cylinders, "cylinder", "cylinders") + ", " + Sectors(r.SectorsPerTrack, r.PhySecSize);
    if (!r.Zoned()) return line;
    if (r.NumberOfTrack0 > 0)
        line += "; the first " + Plural(r.NumberOfTrack0, "track", "tracks") + " " +
                Sectors(r.SectorsPerTrack0, r.PhySecSizeT0);
    if (r.NumberOfSystemTrack > 0)
        line += "; the next " + Plural(r.NumberOfSystemTrack, "track", "tracks") + " " +
                Sectors(r.SectorsPerSystemTrack, r.PhySecSizeSYS);
    return line;
}

ImdFormatWindow::ImdFormatWindow(NavoSystem& system)
    : system_(system), props_(system.Disks.Drives, system.Settings, system.Host, nullptr) {
    system_.Disks.AttachWindow(this);
}

// Without this the disks would keep a pointer to a destroyed window.
ImdFormatWindow::~ImdFormatWindow() { system_.Disks.AttachWindow(nullptr); }

int ImdFormatWindow::ShowDriveProps(int drive) {
    const std::string failed = ConfirmImdFormat(props_, drive);
    const DriveRecord& r = system_.Disks.Drives.at(static_cast<std::size_t>(drive));
    if (failed.empty()) {
        std::fprintf(stderr, "%s\n", ImdFormatLine(drive, r).c_str());
        return drive;
    }
    // The rule texts, one a line, as one line.
    std::string reasons;
    // Empty pieces are skipped, so a CR LF pair makes one separator: "a\r\nb" gives "a" at 0,
    // nothing at 2, "b" at 3, hence "a; b".
    for (std::size_t at = 0; at < failed.size();) {
        std::size_t end = failed.find_first_of("\r\n", at);
        if (end == std::string::npos) end = failed.size();
        if (end > at) reasons += (reasons.empty() ? "" : "; ") + failed.substr(at, end - at);
        at = end + 1;
    }
    std::fprintf(stderr, "drive %c: the format of IMD image %s cannot be a drive's: %s\n",
                 static_cast<char>('A' + drive - 1), r.ImagePath.c_str(), reasons.c_str());
    return kImdFormatRefused;
}

}  // namespace navo::cpmrun

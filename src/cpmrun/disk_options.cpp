// The options of the disks: drives mounted as the Disks menu does, and the Boot button.
// The disks are the machine's; at initialisation they read the drive formats, and the main
// settings the system applied give them MaxDrives, the disk options and the boot values.

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "cpmrun/imd_format_window.h"
#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "disks/disk_system.h"
#include "disks/disk_texts.h"

namespace navo::cpmrun {

namespace {

constexpr std::string_view kReadOnlyMark = ",ro";

bool MarkedReadOnly(const std::string& path) {
    return path.size() > kReadOnlyMark.size() && path.ends_with(kReadOnlyMark);
}

// The image of "X=IMAGE[,ro]".
std::string DriveImagePath(const std::string& word) {
    std::string path = word.substr(2);
    if (MarkedReadOnly(path)) path.resize(path.size() - kReadOnlyMark.size());
    return path;
}

// An image mounted for writing is read and written in place; one mounted ",ro" is read.
FileRole DriveImageRole(const std::string& word) {
    return MarkedReadOnly(word.substr(2)) ? FileRole::Input : FileRole::Image;
}

}  // namespace

void AddDiskOptions(OptionTable& table, Session& session) {
    // The IMD prompt's Yes takes the image's format as navo's drive properties dialog
    // does when its OK confirms it.
    session.AttachSteps.push_back([](Session& s) {
        s.Own<ImdFormatWindow>(s.System);
        return true;
    });

    table.Add({"--drive", "X=IMAGE[,ro]", {FileRole::Image, 0, DriveImagePath, DriveImageRole},
               "mount a raw or IMD image on drive A: to P: (read-only with ,ro; an IMD image gives the "
               "drive its own format); an image another drive or program has open is refused unless "
               "both mount it read-only",
               [](Session& s, const std::vector<std::string>& a) {
                   const std::string& arg = a[0];
                   if (arg.size() < 3 || arg[1] != '=' || std::toupper(static_cast<unsigned char>(arg[0])) < 'A' ||
                       std::toupper(static_cast<unsigned char>(arg[0])) > 'P')
                       return std::string("X=IMAGE[,ro] with a drive letter A to P");
                   const int drive = std::toupper(static_cast<unsigned char>(arg[0])) - 'A' + 1;
                   const std::string path = DriveImagePath(arg);
                   const bool readOnly = MarkedReadOnly(arg.substr(2));
                   s.InitSteps.push_back([drive, path, readOnly](Session& s) {
                       DiskSystem& d = s.System.Disks;
                       if (drive > d.MaxDrives()) {
                           std::fprintf(stderr, "drive %c: is beyond MaxDrives (%d)\n", 'A' + drive - 1,
                                        d.MaxDrives());
                           return s.Refuse(kExitUsage);
                       }
                       const std::string title = std::filesystem::path(path).filename().string();
                       if (!d.MountDrive(drive, path, title, readOnly)) {
                           return s.Refuse(kExitNoInput);
                       }
                       return true;
                   });
                   return std::string();
               }});

    table.Add({"--boot", "", kNoFile, "boot drive A: as the Boot button does (no program file then)",
               [](Session& s, const std::vector<std::string>&) {
                   s.ProgramNeeded = false;
                   s.Start = [](Session& s) {
                       const BootOutcome out = s.System.BootDriveA(BootValuesOf(s.System.Settings));
                       if (out.Result != BootResult::Loaded) {
                           static_cast<Platform&>(s.Host).MessageBox(out.Message, texts::kTitleBootError);
                           return s.Refuse(kExitStopped);
                       }
                       return true;
                   };
                   return std::string();
               }});
}

}  // namespace navo::cpmrun

// The options of the disks: drives mounted as the Disks menu does, and the Boot button.
// The disks are the machine's; at initialisation they read the drive formats, and the main
// settings the system applied give them MaxDrives, the disk options and the boot values.

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "disks/disk_system.h"
#include "disks/disk_texts.h"

namespace navo::cpmrun {

void AddDiskOptions(OptionTable& table, Session&) {
    table.Add({"--drive", "X=IMAGE[,ro]", "mount a raw or IMD image on drive A: to P: (read-only with ,ro)",
               [](Session& s, const std::vector<std::string>& a) {
                   const std::string& arg = a[0];
                   if (arg.size() < 3 || arg[1] != '=' || std::toupper(static_cast<unsigned char>(arg[0])) < 'A' ||
                       std::toupper(static_cast<unsigned char>(arg[0])) > 'P')
                       return std::string("X=IMAGE[,ro] with a drive letter A to P");
                   const int drive = std::toupper(static_cast<unsigned char>(arg[0])) - 'A' + 1;
                   std::string path = arg.substr(2);
                   bool readOnly = false;
                   if (path.size() > 3 && path.compare(path.size() - 3, 3, ",ro") == 0) {
                       readOnly = true;
                       path.resize(path.size() - 3);
                   }
                   s.InitSteps.push_back([drive, path, readOnly](Session& s) {
                       DiskSystem& d = s.System.Disks;
                       if (drive > d.MaxDrives()) {
                           std::fprintf(stderr, "navo-cpmrun: drive %c: is beyond MaxDrives (%d)\n", 'A' + drive - 1,
                                        d.MaxDrives());
                           s.ExitCode = kExitUsage;
                           return false;
                       }
                       const std::string title = std::filesystem::path(path).filename().string();
                       if (!d.MountDrive(drive, path, title, readOnly)) {
                           s.ExitCode = kExitNoInput;
                           return false;
                       }
                       return true;
                   });
                   return std::string();
               }});

    table.Add({"--boot", "", "boot drive A: as the Boot button does (no program file then)",
               [](Session& s, const std::vector<std::string>&) {
                   s.ProgramNeeded = false;
                   s.Start = [](Session& s) {
                       const BootOutcome out = s.System.BootDriveA(BootValuesOf(s.System.Settings));
                       if (out.Result != BootResult::Loaded) {
                           static_cast<Platform&>(s.Host).MessageBox(out.Message, texts::kTitleBootError);
                           s.ExitCode = kExitStopped;
                           return false;
                       }
                       return true;
                   };
                   return std::string();
               }});
}

}  // namespace navo::cpmrun

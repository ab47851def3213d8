// The options of the disks: drives mounted as the Disks menu does, and the Boot button.
// The disks are the machine's; at initialisation they read the drive formats, and the main
// settings give them MaxDrives, the disk options and the boot values.

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "disks/disk_system.h"
#include "disks/disk_texts.h"
#include "core/main_settings.h"

namespace navo::cpmrun {

namespace {

struct DiskSide {
    explicit DiskSide(Session& s) : Disks(s.System.Disks) {}
    DiskSystem& Disks;
    MainSettings Settings;
};

// The main settings the disks use, read from the session's store as the window reads them.
void ApplyDiskSettings(DiskSide& side, Session& s) {
    GetMainSettings(s.Host, side.Settings);
    GetBootSettings(s.Host, side.Settings);
    DiskSystem& d = side.Disks;
    d.SetMaxDrives(side.Settings.MaxDrives);
    d.Options.OldLogin = side.Settings.OldLogin;
    d.Options.UseRQDiskSecForLogin = side.Settings.UseRQDiskSecForLogin;
    d.Options.DiskClockCompare = side.Settings.DiskClockCompare;
    d.Options.Disk250eq300 = side.Settings.Disk250eq300;
    d.Options.DiskAllow5inchHDClock = side.Settings.DiskAllow5inchHDClock;
    d.Options.DisplayDiskErrMsg = side.Settings.DisplayDiskErrMsg;
    d.Options.DiskDebugMode = side.Settings.DiskDebugMode;
}

}  // namespace

void AddDiskOptions(OptionTable& table, Session& session) {
    DiskSide& side = session.Own<DiskSide>(session);
    session.AttachSteps.push_back([&side](Session& s) {
        ApplyDiskSettings(side, s);
        return true;
    });

    table.Add({"--drive", "X=IMAGE[,ro]", "mount a raw or IMD image on drive A: to P: (read-only with ,ro)",
               [&side](Session& s, const std::vector<std::string>& a) {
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
                   s.InitSteps.push_back([&side, drive, path, readOnly](Session& s) {
                       DiskSystem& d = side.Disks;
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
               [&side](Session& s, const std::vector<std::string>&) {
                   s.ProgramNeeded = false;
                   s.Start = [&side](Session& s) {
                       const BootOutcome out = s.System.BootDriveA(BootValuesOf(side.Settings));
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

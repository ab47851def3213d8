// The options of the drop zone and the transfer files: host files dropped as onto the main
// window's drop area, and the download and upload files opened as the Disks menu opens
// them. The drop zone and both transfer files are always attached to the native map.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "disks/drop_zone.h"
#include "disks/transfer_files.h"
#include "core/main_settings.h"

namespace navo::cpmrun {

namespace {

struct DropSide {
    std::unique_ptr<DropZone> Zone;
    std::unique_ptr<TransferFiles> Transfers;
    std::vector<std::string> Drop;  // the paths of the one drop, in order
};

std::string TitleOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

void AddDropZoneOptions(OptionTable& table, Session& session) {
    DropSide& side = session.Own<DropSide>();
    session.AttachSteps.push_back([&side](Session& s) {
        auto* disks = dynamic_cast<DiskSystem*>(s.Io.Native.Ndi);
        if (disks == nullptr) return true;  // no disk side: the ports stay unanswered
        side.Zone = std::make_unique<DropZone>(s.Host, *disks);
        side.Transfers = std::make_unique<TransferFiles>(s.Host, *disks);
        MainSettings settings;
        GetMainSettings(s.Host, settings);
        side.Zone->Naming.DropFor = settings.DropFor;
        side.Zone->Naming.UserNumber = 0;
        s.Io.Native.DropZone = side.Zone.get();
        s.Io.Native.Transfers = side.Transfers.get();
        return true;
    });

    table.Add({"--drop", "FILE",
               "drop a host file on the drop zone in the stored DropFor style, user 0 (repeatable: one drop)",
               [&side](Session& s, const std::vector<std::string>& a) {
                   if (side.Drop.empty()) {
                       s.InitSteps.push_back([&side](Session&) {
                           if (side.Zone != nullptr) side.Zone->TakeDrop(side.Drop);
                           return true;
                       });
                   }
                   side.Drop.push_back(a[0]);
                   return std::string();
               }});

    // A download that does not open is an input that cannot be read; an upload that does
    // not open, or whose writes fail during the run, an output that could not be written.
    const auto open = [&side](bool upload) {
        return [&side, upload](Session& s, const std::vector<std::string>& a) {
            const std::string path = a[0];
            s.InitSteps.push_back([&side, upload, path](Session& s) {
                if (side.Transfers == nullptr) return true;
                const bool opened = upload ? side.Transfers->OpenUpload(path, TitleOf(path))
                                           : side.Transfers->OpenDownload(path, TitleOf(path));
                if (!opened) {
                    s.ExitCode = upload ? kExitOutputFailed : kExitNoInput;
                    return false;
                }
                return true;
            });
            if (upload) {
                s.EndSteps.push_back([&side](Session& s) {
                    if (side.Transfers == nullptr) return true;
                    side.Transfers->FlushUpload();
                    if (!side.Transfers->UploadFailed()) return true;
                    s.ExitCode = kExitOutputFailed;
                    return false;
                });
            }
            return std::string();
        };
    };
    table.Add({"--download", "FILE", "open FILE as the download file the guest reads (ports A0h, A1h)", open(false)});
    table.Add({"--upload", "FILE", "create FILE as the upload file the guest writes (ports A2h, A3h)", open(true)});
}

}  // namespace navo::cpmrun

// The options of the drop zone and the transfer files: host files dropped as onto the main
// window's drop area, and the download and upload files opened as the Disks menu opens
// them. The drop zone and both transfer files are the machine's (always on the native map).

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "disks/drop_zone.h"
#include "disks/transfer_files.h"

namespace navo::cpmrun {

namespace {

struct DropSide {
    std::vector<std::string> Drop;  // the paths of the one drop, in order
};

std::string TitleOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

void AddDropZoneOptions(OptionTable& table, Session& session) {
    DropSide& side = session.Own<DropSide>();
    session.AttachSteps.push_back([](Session& s) {
        s.System.Drops.Naming.UserNumber = 0;
        return true;
    });

    // A file the drop zone does not take is named with the reason, and the run goes on
    // without it, a warning (its exit code is then 1): the guest copies the others, and no
    // file of the user's is changed for the one left out. A dropped file the guest could not read (gone
    // since the drop, say) is named after the run, which ends as for an input that cannot
    // be read.
    table.Add({"--drop", "FILE", InputFile(),
               "drop a host file on the drop zone in the stored DropFor style, user 0 (repeatable: one drop); "
               "a file it does not take (too large, no valid name, not a regular file, ...) is reported; "
               "one the guest could not read ends the run with 66",
               [&side](Session& s, const std::vector<std::string>& a) {
                   if (side.Drop.empty()) {
                       s.InitSteps.push_back([&side](Session& s) {
                           for (const RefusedDrop& r : s.System.Drops.TakeDrop(side.Drop)) {
                               std::fprintf(stderr, "--drop %s: not taken: %s\n", r.HostPath.c_str(),
                                            r.Reason.c_str());
                               s.Outcome.Warned();
                           }
                           return true;
                       });
                       // The drop zone told the host of each (the run then ends with 66).
                       s.EndSteps.push_back([](Session& s) {
                           for (const std::string& path : s.System.Drops.UnreadFiles())
                               std::fprintf(stderr, "--drop %s: the guest could not read it\n",
                                            path.c_str());
                           return true;
                       });
                   }
                   side.Drop.push_back(a[0]);
                   return std::string();
               }});

    // A download that does not open is an input that cannot be read; an upload that does
    // not open an output that could not be written. What fails during the run the transfer
    // files tell the host.
    table.Add({"--download", "FILE", InputFile(),
               "open FILE as the download file the guest reads (ports A0h, A1h)",
               [](Session& s, const std::vector<std::string>& a) {
                   s.InitSteps.push_back([path = a[0]](Session& s) {
                       return s.System.Transfers.OpenDownload(path, TitleOf(path)) || s.Refuse(kExitNoInput);
                   });
                   return std::string();
               }});
    // The upload file is opened with the other outputs the guest writes from its start:
    // claimed (locked, nothing emptied) with them, then emptied.
    table.Add({"--upload", "FILE", OutputFile(kAnyEnding),
               "create FILE as the upload file the guest writes (ports A2h, A3h), as the guest starts; "
               "one in use by another drive or program is refused",
               [](Session& s, const std::vector<std::string>& a) {
                   s.StartOutputs.push_back(
                       {[path = a[0]](Session& s) {
                            return s.System.Transfers.ClaimUpload(path, TitleOf(path)) || s.Refuse(kExitOutputFailed);
                        },
                        [](Session& s) { return s.System.Transfers.StartUpload() || s.Refuse(kExitOutputFailed); },
                        [](Session& s) { s.System.Disks.CloseUloadFile(); }});
                   // A failed write is told to the host by the transfer files.
                   s.EndSteps.push_back([](Session& s) {
                       s.System.Transfers.FlushUpload();
                       return true;
                   });
                   return std::string();
               }});
}

}  // namespace navo::cpmrun

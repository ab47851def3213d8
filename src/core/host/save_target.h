// Whether a file chosen in a save dialog can be written, asked before the dialog closes
// (Navo's file dialog and Perin's output dialog share it): the folder must exist, and
// neither the file nor its folder may be read-only. A file or folder without any write
// permission bit counts as read-only whoever runs the program, even one whom the system
// lets write it. Links are followed to the file a writer replaces; a device or a pipe (written in
// place) only needs to be writable itself.
//
//   if (const SaveTarget t = CheckSaveTarget(path); t != SaveTarget::Writable)
//       show(SaveTargetRefusal(t, path));
#pragma once

#include <string>

namespace navo {

enum class SaveTarget {
    Writable,
    MissingFolder,   // the folder the file would be in does not exist
    ReadOnlyFile,    // the file exists and is read-only
    ReadOnlyFolder,  // the folder cannot be written, so the file cannot be replaced or made
};

SaveTarget CheckSaveTarget(const std::string& path);

// The message that refuses the target: the path as shown, then what is wrong and what to
// do, on three lines; empty for a writable target.
std::string SaveTargetRefusal(SaveTarget target, const std::string& shownPath);

}  // namespace navo

// The system disk a user boots: a copy of the shipped image (the program's folder
// /../disks/cpm22.dsk, which every build writes anew) in the user's data folder, made
// when none is there and never written over, so that the files the user puts on it
// outlive any build.
#pragma once

#include <functional>
#include <string>

namespace navo {

struct UserSystemDisk {
    enum class Outcome {
        Made,            // the copy was made now
        Kept,            // something of that name was there already and stays as it is
        NoShippedImage,  // no image beside the program (an install without one): nothing to copy
        Failed,          // Error says why; nothing was left behind
    };
    Outcome Result = Outcome::Failed;
    std::string Path;   // the user's copy
    std::string Error;  // for Failed: names the file and the cause
};

// The shipped image's path for a program in programFolder.
std::string ShippedSystemDiskPath(const std::string& programFolder);

// The moments after the check that nothing lies at the copy's path, when another start of
// the program (or the user) may still put a file there: before the copy is begun, and once
// it is written but has not taken its name.
enum class UserSystemDiskStep { Checked, Written };

// Puts a copy of shippedImage into dataFolder (made when missing) unless one is there.
// `meanwhile`, when given, runs at each step (a test's seam: a file that appears there is
// kept as the user's).
UserSystemDisk ProvideUserSystemDisk(const std::string& shippedImage, const std::string& dataFolder,
                                     const std::function<void(UserSystemDiskStep)>& meanwhile = {});

}  // namespace navo

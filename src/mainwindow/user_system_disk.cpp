#include "mainwindow/user_system_disk.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "core/host/binary_io.h"
#include "core/host/replacing_file.h"
#include "mainwindow/main_texts.h"

namespace navo {

std::string ShippedSystemDiskPath(const std::string& programFolder) {
    return programFolder + "/" + texts::kShippedSystemDisk;
}

UserSystemDisk ProvideUserSystemDisk(const std::string& shippedImage, const std::string& dataFolder,
                                     const std::function<void(UserSystemDiskStep)>& meanwhile) {
    const auto step = [&meanwhile](UserSystemDiskStep s) {
        if (meanwhile) meanwhile(s);
    };
    UserSystemDisk disk;
    disk.Path = dataFolder + "/" + texts::kUserSystemDiskName;
    // Whatever lies there is the user's: a copy, a link to one, even a file that is no disk.
    if (struct stat st {}; ::lstat(disk.Path.c_str(), &st) == 0) {
        disk.Result = UserSystemDisk::Outcome::Kept;
        return disk;
    }
    std::error_code missing;
    if (!std::filesystem::is_regular_file(shippedImage, missing)) {
        disk.Result = UserSystemDisk::Outcome::NoShippedImage;
        return disk;
    }
    std::vector<uint8_t> image;
    if (!ReadWholeFile(shippedImage, image, disk.Error)) return disk;
    std::error_code folder;
    std::filesystem::create_directories(dataFolder, folder);
    if (folder) {
        disk.Error = "Cannot create the folder \"" + dataFolder + "\": " + folder.message() + ".";
        return disk;
    }
    // The check above does not make the copy safe: a file may appear at the path until the
    // copy takes it, and the copy must never write over it.
    step(UserSystemDiskStep::Checked);
    ReplacingFile out;
    bool copied = out.Create(disk.Path, ReplacingFile::IfExists::Refuse) && out.Write(image);
    if (copied) {
        step(UserSystemDiskStep::Written);
        copied = out.Commit();
    }
    if (!copied) {
        // Made meanwhile by another start of the program: that copy is the user's.
        if (out.Error().Number == EEXIST) {
            disk.Result = UserSystemDisk::Outcome::Kept;
            return disk;
        }
        disk.Error = out.Error().Text;
        return disk;
    }
    disk.Result = UserSystemDisk::Outcome::Made;
    return disk;
}

}  // namespace navo

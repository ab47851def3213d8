#include "core/host/save_target.h"

#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>

#include "core/host/replacing_file.h"

namespace navo {

namespace {

// Without any write permission bit a file or folder is read-only even to a user whom the
// system lets write it.
bool MayWrite(const std::string& path, const struct stat& st, int access = W_OK) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) == 0;
}

}  // namespace

SaveTarget CheckSaveTarget(const std::string& path) {
    const std::string target = WrittenPathOf(path);
    struct stat file {};
    const bool exists = ::stat(target.c_str(), &file) == 0;
    // A device or a pipe takes the bytes where it is.
    if (exists && IsInPlaceFile(target)) return MayWrite(target, file) ? SaveTarget::Writable : SaveTarget::ReadOnlyFile;
    const std::string folder = FolderOf(target);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) return SaveTarget::MissingFolder;
    if (exists && !S_ISDIR(file.st_mode) && !MayWrite(target, file)) return SaveTarget::ReadOnlyFile;
    // Replacing a file, as making one, takes a new entry in its folder.
    if (!MayWrite(folder, dir, W_OK | X_OK)) return SaveTarget::ReadOnlyFolder;
    return SaveTarget::Writable;
}

std::string SaveTargetRefusal(SaveTarget target, const std::string& shownPath) {
    switch (target) {
        case SaveTarget::Writable: return "";
        case SaveTarget::MissingFolder: return shownPath + "\nPath does not exist.\nCheck the path and try again.";
        case SaveTarget::ReadOnlyFile:
            return shownPath + "\nThis file is set to read-only.\nTry again with a different file name.";
        case SaveTarget::ReadOnlyFolder:
            return shownPath + "\nThis file's folder is read-only.\nTry again in a different folder.";
    }
    return "";
}

}  // namespace navo

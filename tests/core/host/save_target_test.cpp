// A file chosen for saving: refused where its folder is missing or where the file or its
// folder is read-only, links followed to the file that would be replaced.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/host/save_target.h"

namespace navo::testing {
namespace {

namespace fs = std::filesystem;

TEST(SaveTarget, RefusesAMissingFolderAndReadOnlyFilesAndFolders) {
    const fs::path dir = fs::temp_directory_path() / ("navo_save_target_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "locked");
    std::ofstream(dir / "old.txt") << "old";
    std::ofstream(dir / "readonly.txt") << "old";
    std::ofstream(dir / "locked" / "inside.txt") << "old";
    fs::permissions(dir / "readonly.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink("readonly.txt", dir / "to-readonly");
    fs::create_symlink("locked/new.txt", dir / "to-locked");
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const struct {
        const char* Path;  // in the folder
        SaveTarget Expected;
    } cases[] = {
        {"old.txt", SaveTarget::Writable},
        {"new.txt", SaveTarget::Writable},
        {"readonly.txt", SaveTarget::ReadOnlyFile},
        {"to-readonly", SaveTarget::ReadOnlyFile},
        {"locked/inside.txt", SaveTarget::ReadOnlyFolder},  // a writable file cannot be replaced there
        {"locked/new.txt", SaveTarget::ReadOnlyFolder},
        {"to-locked", SaveTarget::ReadOnlyFolder},
        {"missing/new.txt", SaveTarget::MissingFolder},
        {"old.txt/new.txt", SaveTarget::MissingFolder},  // a file is no folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(CheckSaveTarget((dir / c.Path).string()), c.Expected);
    }
    EXPECT_EQ(CheckSaveTarget("/dev/null"), SaveTarget::Writable) << "a device is written where it is";
    fs::permissions(dir / "locked", fs::perms::owner_all);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace navo::testing

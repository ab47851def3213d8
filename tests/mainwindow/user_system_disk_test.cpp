// The user's copy of the system disk: made in the data folder from the shipped image when
// nothing is there, never written over once anything is (so a build that writes the
// shipped image anew leaves the user's files alone), and a failure said without leaving
// anything behind. The program finds the shipped image where the build puts it.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "mainwindow/user_system_disk.h"
#include "testkit/file_bytes.h"

namespace navo {
namespace {

namespace fs = std::filesystem;
using Outcome = UserSystemDisk::Outcome;

void Put(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) names.insert(entry.path().filename().string());
    return names;
}

TEST(UserSystemDisk, MadeOnceAndThenLeftAsTheUserHasIt) {
    const struct {
        const char* What;
        std::function<void(const fs::path& data)> Arrange;  // the data folder before the start
        Outcome Result;
        std::string Copy;  // what the copy holds after the start
    } cases[] = {
        {"a fresh profile: the folder made, the copy made", [](const fs::path&) {}, Outcome::Made, "shipped"},
        {"an empty folder", [](const fs::path& data) { fs::create_directories(data); }, Outcome::Made, "shipped"},
        {"the user's files on the copy", [](const fs::path& data) { Put(data / "cpm22.dsk", "user's"); },
         Outcome::Kept, "user's"},
        {"a link to the user's disk elsewhere",
         [](const fs::path& data) {
             Put(data / "elsewhere.dsk", "user's");
             fs::create_symlink("elsewhere.dsk", data / "cpm22.dsk");
         },
         Outcome::Kept, "user's"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir scratch;
        const fs::path root = scratch.path().toStdString();
        Put(root / "disks" / "cpm22.dsk", "shipped");
        const fs::path data = root / "share" / "Navo";
        c.Arrange(data);
        const std::set<std::string> before = Names(data);

        const UserSystemDisk disk = ProvideUserSystemDisk((root / "disks" / "cpm22.dsk").string(), data.string());
        EXPECT_EQ(disk.Result, c.Result) << disk.Error;
        EXPECT_EQ(disk.Path, (data / "cpm22.dsk").string());
        EXPECT_EQ(testing::FileText(disk.Path), c.Copy);
        std::set<std::string> after = before;
        after.insert("cpm22.dsk");
        EXPECT_EQ(Names(data), after);  // no temporary file left

        // The next build writes the shipped image anew; the next start keeps the copy.
        Put(root / "disks" / "cpm22.dsk", "rebuilt");
        const UserSystemDisk again = ProvideUserSystemDisk((root / "disks" / "cpm22.dsk").string(), data.string());
        EXPECT_EQ(again.Result, Outcome::Kept);
        EXPECT_EQ(testing::FileText(disk.Path), c.Copy);
    }
}

// The check that nothing lies at the path comes before the copy: a file that appears there
// after it (another start of the program, the user) is kept whole, whether it appears before
// the copy is begun or once the copy is written, and no temporary file is left.
TEST(UserSystemDisk, AFileThatAppearsDuringTheCopyIsKept) {
    for (const UserSystemDiskStep at : {UserSystemDiskStep::Checked, UserSystemDiskStep::Written}) {
        SCOPED_TRACE(static_cast<int>(at));
        QTemporaryDir scratch;
        const fs::path root = scratch.path().toStdString();
        Put(root / "disks" / "cpm22.dsk", "shipped");
        const fs::path data = root / "share" / "Navo";
        std::vector<UserSystemDiskStep> steps;
        const UserSystemDisk disk =
            ProvideUserSystemDisk((root / "disks" / "cpm22.dsk").string(), data.string(), [&](UserSystemDiskStep s) {
                steps.push_back(s);
                if (s == at) Put(data / "cpm22.dsk", "user's");
            });
        EXPECT_EQ(disk.Result, Outcome::Kept) << disk.Error;
        EXPECT_EQ(testing::FileText(disk.Path), "user's");
        EXPECT_EQ(Names(data), std::set<std::string>{"cpm22.dsk"});
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), at);  // the copy went no further
    }
}

TEST(UserSystemDisk, NothingToCopyOrNowhereToPutIt) {
    QTemporaryDir scratch;
    const fs::path root = scratch.path().toStdString();
    // An install without the shipped image: nothing is made.
    const UserSystemDisk none = ProvideUserSystemDisk((root / "none.dsk").string(), (root / "data").string());
    EXPECT_EQ(none.Result, Outcome::NoShippedImage);
    EXPECT_FALSE(fs::exists(root / "data"));

    // A data folder that cannot be made (a file lies where a folder should be): said, with
    // the folder named, and nothing changed.
    Put(root / "cpm22.dsk", "shipped");
    Put(root / "share", "a file");
    const UserSystemDisk failed =
        ProvideUserSystemDisk((root / "cpm22.dsk").string(), (root / "share" / "Navo").string());
    EXPECT_EQ(failed.Result, Outcome::Failed);
    EXPECT_NE(failed.Error.find((root / "share" / "Navo").string()), std::string::npos) << failed.Error;
    EXPECT_EQ(testing::FileText((root / "share").string()), "a file");
}

// Where the build puts navo and the image it ships, the program finds the image.
TEST(UserSystemDisk, TheProgramFindsTheShippedImageOfTheBuild) {
    EXPECT_EQ(fs::weakly_canonical(ShippedSystemDiskPath(NAVO_PROGRAM_DIR)), fs::weakly_canonical(NAVO_SHIPPED_DISK));
}

}  // namespace
}  // namespace navo

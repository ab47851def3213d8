// The drive items of the Disks menu: captions, the file dialog they ask with, mounting,
// read-only by the dialog's box, unmounting, and a cancelled dialog.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "iobus/io_system.h"
#include "mainwindow/drive_menu.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

// Stands in for the file dialog: it records each request and gives the same Answer until a test
// changes it. An empty Answer, which is also the initial state, means the dialog was cancelled.
struct ScriptedDialog : FileDialogRunner {
    std::optional<FileDialogAnswer> Run(const FileDialogRequest& request) override {
        Requests.push_back(request);
        return Answer;
    }
    std::optional<FileDialogAnswer> Answer;
    std::vector<FileDialogRequest> Requests;
};

struct DriveMenuTest : ::testing::Test {
    // Members are built in the order they are declared, not as listed here, so host must stay
    // ahead of m, and disks, dialog and files ahead of what takes them.
    DriveMenuTest() : m(host), io(m), disks(m, io), files(host, dialog), menu(disks, files) {
        menu.afterwards = [this] { ++consoles; };
        image = dir.filePath("cpm.dsk").toStdString();
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the 1024-byte file before a test mounts it.
        std::ofstream(image, std::ios::binary) << std::string(1024, 'x');
    }
    testing::FakePlatform host;
    Machine m;
    IoSystem io;
    DiskSystem disks;
    ScriptedDialog dialog;
    FileNameService files;
    DriveMenu menu;
    QTemporaryDir dir;
    std::string image;
    int consoles = 0;
};

TEST_F(DriveMenuTest, MountsWhatTheDialogChoosesAndUnmountsOnTheNextChoice) {
    // The format is set before the click because the dialog title is taken from it.
    disks.Drives[2].DiskFormat = 2;
    EXPECT_EQ(menu.Caption(2, true), "B:");
    dialog.Answer = FileDialogAnswer{image, false};
    menu.DriveItemClick(2);
    ASSERT_EQ(dialog.Requests.size(), 1u);
    EXPECT_EQ(dialog.Requests[0].Title, "Open IBM3740 Disk Image File");
    EXPECT_TRUE(dialog.Requests[0].ShowReadOnlyBox);
    EXPECT_TRUE(disks.IsMounted(2));
    EXPECT_FALSE(disks.Drives[2].DriveReadOnly);
    EXPECT_EQ(menu.Caption(2, true), "Close B:=cpm.dsk");
    EXPECT_EQ(menu.Caption(2, false), "Close B:=" + image);

    // Answer still holds the image, so the unchanged request count proves that a mounted drive is
    // closed without asking.
    menu.DriveItemClick(2);
    EXPECT_EQ(dialog.Requests.size(), 1u);  // no question
    EXPECT_FALSE(disks.IsMounted(2));
    EXPECT_EQ(menu.Caption(2, true), "B:");
    EXPECT_EQ(consoles, 2);
}

TEST_F(DriveMenuTest, TheReadOnlyBoxMountsReadOnlyAndCancelLeavesTheDriveEmpty) {
    dialog.Answer = FileDialogAnswer{image, true};
    menu.DriveItemClick(1);
    EXPECT_TRUE(disks.Drives[1].DriveReadOnly);
    // Read-only by the user's own choice brings up no message box.
    EXPECT_TRUE(host.Boxes.empty());
    menu.DriveItemClick(1);

    dialog.Answer.reset();
    menu.DriveItemClick(1);
    EXPECT_FALSE(disks.IsMounted(1));
    EXPECT_TRUE(disks.Drives[1].ImagePath.empty());
    EXPECT_TRUE(disks.Drives[1].ImageTitle.empty());
    // Mount, unmount and cancel each ran the afterwards callback, so it does not depend on a drive
    // having changed.
    EXPECT_EQ(consoles, 3);
}

}  // namespace
}  // namespace navo
